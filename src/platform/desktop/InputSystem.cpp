#include "platform/desktop/InputSystem.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <SDL2/SDL.h>

#include "platform/desktop/Window.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/input/Input.h"
#include "platform/sdl/SdlLibrary.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiServer.h"

namespace cs {

namespace {

constexpr float kStickDeadZone = 0.18f;

// Loaded: the input layer comes with a window (Window::Open loads SDL).
const SdlLibrary& Sdl() {
  return *SdlLibrary::Load();
}

float Axis(Sint16 raw) {
  return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
}

float DeadZone(float v) {
  if (std::abs(v) < kStickDeadZone) return 0.0f;
  return (v - std::copysign(kStickDeadZone, v)) / (1.0f - kStickDeadZone);
}

bool KeyFor(SDL_Scancode code, Input::Key& key) {
  switch (code) {
    case SDL_SCANCODE_UP:
    case SDL_SCANCODE_W:
      key = Input::Key::Up;
      return true;
    case SDL_SCANCODE_DOWN:
    case SDL_SCANCODE_S:
      key = Input::Key::Down;
      return true;
    case SDL_SCANCODE_LEFT:
    case SDL_SCANCODE_A:
      key = Input::Key::Left;
      return true;
    case SDL_SCANCODE_RIGHT:
    case SDL_SCANCODE_D:
      key = Input::Key::Right;
      return true;
    case SDL_SCANCODE_SPACE:
      key = Input::Key::Handbrake;
      return true;
    case SDL_SCANCODE_ESCAPE:
      key = Input::Key::Pause;
      return true;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      key = Input::Key::Submit;
      return true;
    default:
      return false;
  }
}

struct Candidate {
  Button* button;
  GameObject* panel;
};

// Interactable buttons in draw order, each with its panel (the ancestor right
// under its canvas).
void Collect(GameObject& o, GameObject* panel, std::vector<Candidate>& out) {
  if (!o.activeInHierarchy()) return;
  for (Button* b : o.GetComponents<Button>())
    if (b->IsInteractable()) out.push_back({b, panel ? panel : &o});
  for (Transform* child : o.transform().children())
    Collect(child->gameObject(), panel ? panel : &child->gameObject(), out);
}

}  // namespace

InputSystem& InputSystem::Install(Engine& engine, Window& window) {
  return engine.AddSubsystem(std::make_unique<InputSystem>(engine, window));
}

InputSystem::InputSystem(Engine& engine, Window& window)
    : engine_(engine), window_(window), input_(Input::Ensure(engine)) {
  EventSystem::Ensure(engine);
  for (int i = 0; i < Sdl().NumJoysticks() && !pad_; ++i)
    if (Sdl().IsGameController(i)) pad_ = Sdl().GameControllerOpen(i);
  input_.screenSize = glm::vec2(window_.drawableSize());
  UiServer::Of(engine).SetScreenSize(input_.screenSize);
}

InputSystem::~InputSystem() {
  if (pad_) Sdl().GameControllerClose(pad_);
}

glm::vec2 InputSystem::WindowToScreen(int x, int y) const {
  // Window points to drawable pixels (they differ on high-density screens),
  // then y flipped so the origin is the lower-left corner.
  const glm::vec2 drawable(window_.drawableSize());
  int ww = 0, wh = 0;
  SDL_Window* w = Sdl().GL_GetCurrentWindow();
  if (w) Sdl().GetWindowSize(w, &ww, &wh);
  const glm::vec2 ratio = (ww > 0 && wh > 0) ? drawable / glm::vec2(ww, wh) : glm::vec2(1.0f);
  const glm::vec2 p = glm::vec2(static_cast<float>(x), static_cast<float>(y)) * ratio;
  return {p.x, drawable.y - p.y};
}

void InputSystem::BeginFrame(Engine& engine) {
  SDL_Event e;
  while (Sdl().PollEvent(&e)) Handle(engine, e);
  PollGamepad();
  input_.screenSize = glm::vec2(window_.drawableSize());
}

void InputSystem::PollGamepad() {
  Input::Gamepad& g = input_.gamepad;
  if (!pad_) {
    g = {};
    return;
  }
  g.connected = true;
  float steer = DeadZone(Axis(Sdl().GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_LEFTX)));
  if (Sdl().GameControllerGetButton(pad_, SDL_CONTROLLER_BUTTON_DPAD_LEFT)) steer = -1.0f;
  if (Sdl().GameControllerGetButton(pad_, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) steer = 1.0f;
  g.steer = steer;
  g.throttle =
      std::max(0.0f, Axis(Sdl().GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT)));
  g.brake =
      std::max(0.0f, Axis(Sdl().GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_TRIGGERLEFT)));
  if (Sdl().GameControllerGetButton(pad_, SDL_CONTROLLER_BUTTON_DPAD_UP)) g.throttle = 1.0f;
  if (Sdl().GameControllerGetButton(pad_, SDL_CONTROLLER_BUTTON_DPAD_DOWN)) g.brake = 1.0f;
  g.handbrake = Sdl().GameControllerGetButton(pad_, SDL_CONTROLLER_BUTTON_X) != 0;
}

void InputSystem::Handle(Engine& engine, const SDL_Event& e) {
  EventSystem& events = EventSystem::Ensure(engine);
  auto pressAt = [&](glm::vec2 p, int id) {
    // A press on the open view (not on the UI) is the view pointer.
    if (!events.IsPointerOverUI(p)) {
      input_.viewPointer = p;
      viewPointerId_ = id;
    }
    events.PointerDown(p, id);
  };
  auto moveTo = [&](glm::vec2 p, int id) {
    if (id == viewPointerId_ && input_.viewPointer) input_.viewPointer = p;
    events.PointerMove(p, id);
  };
  auto releaseAt = [&](glm::vec2 p, int id) {
    if (id == viewPointerId_) {
      input_.viewPointer.reset();
      viewPointerId_ = -100;
    }
    events.PointerUp(p, id);
  };
  switch (e.type) {
    case SDL_QUIT:
      engine.application().Quit();
      break;
    case SDL_RENDER_DEVICE_RESET:  // the GL context was made anew
      window_.HandleEvent(e);
      break;
    case SDL_WINDOWEVENT:
      window_.HandleEvent(e);
      // A resize: the pointer events after it are read on the new layout.
      UiServer::Of(engine).SetScreenSize(glm::vec2(window_.drawableSize()));
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        input_.NoteFocusLost();
        viewPointerId_ = -100;
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = e.type == SDL_KEYDOWN;
      if (down && e.key.keysym.scancode == SDL_SCANCODE_F11 && !e.key.repeat) {
        window_.ToggleFullscreen();
        UiServer::Of(engine).SetScreenSize(glm::vec2(window_.drawableSize()));
        break;
      }
      Input::Key key{};
      if (!KeyFor(e.key.keysym.scancode, key)) break;
      if (down && e.key.repeat) break;
      input_.SetKey(key, down);
      if (down && key == Input::Key::Submit)
        if (Button* b = SubmitTarget(engine)) b->Press();
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      pressAt(WindowToScreen(e.button.x, e.button.y), PointerEventData::kMousePointerId);
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      releaseAt(WindowToScreen(e.button.x, e.button.y), PointerEventData::kMousePointerId);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      moveTo(WindowToScreen(e.motion.x, e.motion.y), PointerEventData::kMousePointerId);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const glm::vec2 size(window_.drawableSize());
      const glm::vec2 p{e.tfinger.x * size.x, (1.0f - e.tfinger.y) * size.y};
      const long long finger = static_cast<long long>(e.tfinger.fingerId);
      int id = 0;
      auto it = fingers_.find(finger);
      if (it != fingers_.end()) {
        id = it->second;
      } else {
        if (e.type != SDL_FINGERDOWN) break;
        // The lowest pointer id not held by another finger.
        for (bool taken = true; taken; ++id) {
          taken = false;
          for (auto& [f, used] : fingers_) taken = taken || used == id;
          if (!taken) break;
        }
        fingers_[finger] = id;
      }
      if (e.type == SDL_FINGERDOWN) {
        pressAt(p, id);
      } else if (e.type == SDL_FINGERMOTION) {
        moveTo(p, id);
      } else {
        releaseAt(p, id);
        fingers_.erase(finger);
      }
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      if (!pad_) {
        pad_ = Sdl().GameControllerOpen(e.cdevice.which);
        if (pad_) Log::Info("gamepad: {}", Sdl().GameControllerName(pad_));
      }
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (pad_ &&
          Sdl().JoystickInstanceID(Sdl().GameControllerGetJoystick(pad_)) == e.cdevice.which) {
        Sdl().GameControllerClose(pad_);
        pad_ = nullptr;
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      if (e.cbutton.button == SDL_CONTROLLER_BUTTON_START) {
        input_.SetKey(Input::Key::Pause, down);
      } else if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A) {
        input_.SetKey(Input::Key::Submit, down);
        if (down)
          if (Button* b = SubmitTarget(engine)) b->Press();
      }
      break;
    }
    default:
      break;
  }
}

Button* InputSystem::SubmitTarget(Engine& engine) {
  std::vector<Canvas*> roots;
  for (Canvas* c : engine.registry<Canvas>().live())
    if (c->isRootCanvas()) roots.push_back(c);
  std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
    return a->effectiveSortOrder() < b->effectiveSortOrder();
  });
  std::vector<Candidate> all;
  for (Canvas* c : roots)
    for (Transform* child : c->transform().children())
      Collect(child->gameObject(), &child->gameObject(), all);
  if (all.empty()) return nullptr;
  GameObject* top = all.back().panel;
  Button* first = nullptr;
  for (const Candidate& c : all) {
    if (c.panel != top) continue;
    if (c.button->state() == Button::State::Highlighted) return c.button;
    if (!first) first = c.button;
  }
  return first;
}

}  // namespace cs
