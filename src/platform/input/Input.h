#pragma once
// What the player's devices say this frame, for game code to read: driving
// keys, the gamepad, a pointer held on the 3D view (not on the UI), the
// accelerometer's tilt where there is one, and whether the window lost the
// focus. The input layer (InputSystem, or a test) writes it; key presses
// and the focus-lost flag last until the end of the frame in which they
// happened. An engine subsystem: Ensure() adds one.
#include <array>
#include <optional>

#include <glm/glm.hpp>

#include "platform/engine/EngineSubsystem.h"

namespace cs {

class Engine;

class Input : public EngineSubsystem {
 public:
  enum class Key {
    Up,         // arrow up, W: accelerate
    Down,       // arrow down, S: brake, then reverse
    Left,       // arrow left, A
    Right,      // arrow right, D
    Handbrake,  // space
    Pause,      // Esc, the gamepad's Start
    Submit,     // Enter, the gamepad's A
  };
  static constexpr int kKeyCount = 7;

  struct Gamepad {
    bool connected = false;
    float steer = 0.0f;     // left stick or d-pad, -1 (left) .. 1 (right)
    float throttle = 0.0f;  // right trigger, 0..1
    float brake = 0.0f;     // left trigger, 0..1
    bool handbrake = false;
  };

  static Input& Ensure(Engine& engine);
  // The engine's input, or null (headless runs have none).
  static Input* Of(Engine& engine);

  bool Held(Key key) const { return held_[Index(key)]; }
  // Went down during this frame.
  bool Pressed(Key key) const { return pressed_[Index(key)]; }
  void SetKey(Key key, bool down);
  // Lets go of every key and the view pointer (the window lost the focus).
  void ReleaseAll();

  Gamepad gamepad;
  // Tilt of the device, -1 (left) .. 1 (right), when it has an accelerometer.
  std::optional<float> accelerometerTilt;

  // A pointer pressed on the 3D view, not on a UI element, and still held:
  // its screen position (pixels, origin lower-left).
  std::optional<glm::vec2> viewPointer;
  // The screen's size in pixels, for reading pointer positions.
  glm::vec2 screenSize{1280.0f, 720.0f};

  // The window lost the focus during this frame.
  bool focusLost() const { return focusLost_; }
  void NoteFocusLost();

  void EndFrame(Engine& engine) override;

 private:
  static std::size_t Index(Key k) { return static_cast<std::size_t>(k); }
  std::array<bool, kKeyCount> held_{};
  std::array<bool, kKeyCount> pressed_{};
  bool focusLost_ = false;
};

}  // namespace cs
