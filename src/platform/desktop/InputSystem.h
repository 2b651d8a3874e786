#pragma once
// The desktop's input layer: pumps SDL's events at the start of every frame
// and turns them into
//   - pointer presses, moves and releases for the EventSystem (mouse and
//     touches; screen pixels, origin lower-left, y up),
//   - the Input state game code reads (keys, gamepad, a pointer held on the
//     3D view, focus loss),
//   - window changes (resize, F11 full screen) and the quit request.
//   - the interface's focus (UiFocus): arrows, Tab and the d-pad (or the
//     left stick) move it, Enter, Space and the pad's A press the focused
//     control, Esc and the pad's B go back (else they are the pause key);
//     while the car is driven (Input::keysDrive) the keys drive instead,
//   - rebinding: a key captured for Input::BeginKeyCapture,
//   - the accelerometer where SDL opens one, and the pad's rumble.
// Gamepads come through SDL's game controller API.
#include <map>
#include <set>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/EngineSubsystem.h"

union SDL_Event;
struct _SDL_GameController;
struct _SDL_Sensor;

namespace cs {

class Button;
class Engine;
class Input;
class Window;

class InputSystem : public EngineSubsystem {
 public:
  static InputSystem& Install(Engine& engine, Window& window);
  InputSystem(Engine& engine, Window& window);
  ~InputSystem() override;

  void BeginFrame(Engine& engine) override;

 private:
  void Handle(Engine& engine, const SDL_Event& event);
  glm::vec2 WindowToScreen(int x, int y) const;
  void PollGamepad();
  // Every connected game controller is open and read: unplugging one leaves
  // the others driving. ClosePad closes the one of that joystick instance.
  void OpenPad(int deviceIndex);
  void ClosePad(int instanceId);
  // `move` is a UiFocus::Move.
  void Navigate(Engine& engine, int move);
  void Submit(Engine& engine);
  void Back(Engine& engine, bool down);
  // The driving actions held from the keys down and the bindings.
  void UpdateDrivingKeys();

  Engine& engine_;
  Window& window_;
  Input& input_;
  // The open controllers, each with its left stick's last push (-1, 0, 1).
  struct Pad {
    _SDL_GameController* controller = nullptr;
    int stickX = 0, stickY = 0;
  };
  std::vector<Pad> pads_;
  _SDL_Sensor* accel_ = nullptr;
  bool sensorsStarted_ = false;
  std::set<int> keysDown_;  // key codes held now
  bool backTaken_ = false;  // the Esc or B held went to the interface
  int captureSwallow_ = 0;  // the captured key, whose release is not a key
  // SDL finger ids to the EventSystem's small pointer ids.
  std::map<long long, int> fingers_;
  int viewPointerId_ = -100;  // the pointer pressed on the view, if any
};

}  // namespace cs
