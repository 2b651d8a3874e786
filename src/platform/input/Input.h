#pragma once
// What the player's devices say this frame, for game code to read: driving
// keys (rebindable), the gamepad (and a rumble to play on it), a pointer
// held on the 3D view (not on the UI), the accelerometer where there is
// one, and whether the window lost the focus. The input layer (InputSystem, or a test) writes it;
// key presses and the focus-lost flag last until the end of the frame in which they happened. An
// engine subsystem: Ensure() adds one.
#include <array>
#include <optional>
#include <string>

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
  // The driving actions whose keys can be rebound: Up, Down, Left, Right,
  // Handbrake (the first five Keys). Each has two keys.
  static constexpr int kDrivingKeyCount = 5;
  static constexpr int kKeysPerAction = 2;
  // A physical key: its USB HID usage number (SDL's scancode), 0 for none.
  using KeyCode = int;
  using Binding = std::array<KeyCode, kKeysPerAction>;
  static constexpr KeyCode kEscape = 41;
  static constexpr KeyCode kF11 = 68;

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

  // Rebindable driving keys. The defaults: arrows and W, S, A, D; Space.
  static Binding DefaultBinding(Key action);
  Binding binding(Key action) const { return bindings_[Index(action)]; }
  // Sets the keys of a driving action (other actions are ignored).
  void SetBinding(Key action, Binding keys);
  void ResetBindings();
  // The driving action `code` is bound to, if any.
  std::optional<Key> ActionOf(KeyCode code) const;
  // A short upper-case name for a key ("UP", "W", "SPACE", "KEY 57").
  static std::string KeyName(KeyCode code);

  // Rebinding: while a capture is on, the input layer hands the next key
  // pressed here (NoteKeyCaptured) instead of driving or moving the focus;
  // Esc ends the capture with nothing.
  void BeginKeyCapture();
  void EndKeyCapture() { capturing_ = false; }
  bool capturing() const { return capturing_; }
  void NoteKeyCaptured(KeyCode code);
  // The key captured since the last call, once; then the capture is over.
  std::optional<KeyCode> TakeCapturedKey();
  bool captureCancelled() const { return captureCancelled_; }

  // Driving takes the arrows, Space and Enter from the interface's focus:
  // the car's input calls this every frame it drives; the input layer
  // reads keysDrive() (true when it was called in the frame before).
  void TakeKeysForDriving() { drivingNow_ = true; }
  bool keysDrive() const { return keysDrive_; }

  // The kind of device the player used last (the input layer sets it), for
  // telling them the controls of what is in their hands.
  enum class Device { Keyboard, Pad, Touch };
  Device lastDevice = Device::Keyboard;

  Gamepad gamepad;
  // Whether the pad can rumble, and a rumble asked for (the input layer
  // plays it and clears it): strength 0..1 for `seconds`.
  bool padRumbles = false;
  struct Rumble {
    float strength = 0.0f;
    float seconds = 0.0f;
  };
  std::optional<Rumble> rumble;
  void RequestRumble(float strength, float seconds);

  // The device's accelerometer, where one is open: gravity and motion in
  // m/s² on the device's axes (x right, y up the screen, z out of it, as
  // Android reports them). Unset while there is none.
  bool hasAccelerometer = false;
  std::optional<glm::vec3> accelerometer;

  // A pointer pressed on the 3D view, not on a UI element, and still held:
  // its screen position (pixels, origin lower-left).
  std::optional<glm::vec2> viewPointer;
  // The screen's size in pixels, for reading pointer positions.
  glm::vec2 screenSize{1280.0f, 720.0f};

  // The window lost the focus during this frame.
  bool focusLost() const { return focusLost_; }
  void NoteFocusLost();

  Input();
  void EndFrame(Engine& engine) override;

 private:
  static std::size_t Index(Key k) { return static_cast<std::size_t>(k); }
  std::array<bool, kKeyCount> held_{};
  std::array<bool, kKeyCount> pressed_{};
  std::array<Binding, kDrivingKeyCount> bindings_{};
  bool focusLost_ = false;
  bool capturing_ = false;
  bool captureCancelled_ = false;
  std::optional<KeyCode> captured_;
  bool drivingNow_ = false;
  bool keysDrive_ = false;
};

}  // namespace cs
