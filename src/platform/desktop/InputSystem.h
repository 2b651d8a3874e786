#pragma once
// The desktop's input layer: pumps SDL's events at the start of every frame
// and turns them into
//   - pointer presses, moves and releases for the EventSystem (mouse and
//     touches; screen pixels, origin lower-left, y up),
//   - the Input state game code reads (keys, gamepad, a pointer held on the
//     3D view, focus loss),
//   - window changes (resize, F11 full screen) and the quit request.
// Enter (or the gamepad's A) presses the focused button of the topmost panel
// (SubmitTarget). Gamepads come through SDL's game controller API.
#include <map>

#include <glm/glm.hpp>

#include "platform/engine/EngineSubsystem.h"

union SDL_Event;
struct _SDL_GameController;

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

  // The button Enter presses: in the topmost panel that holds an
  // interactable button (a direct child of a canvas, topmost as drawn), the
  // one under the mouse, else its first interactable button in hierarchy
  // order. Null when no button can be pressed.
  static Button* SubmitTarget(Engine& engine);

 private:
  void Handle(Engine& engine, const SDL_Event& event);
  glm::vec2 WindowToScreen(int x, int y) const;
  void PollGamepad();

  Engine& engine_;
  Window& window_;
  Input& input_;
  _SDL_GameController* pad_ = nullptr;
  // SDL finger ids to the EventSystem's small pointer ids.
  std::map<long long, int> fingers_;
  int viewPointerId_ = -100;  // the pointer pressed on the view, if any
};

}  // namespace cs
