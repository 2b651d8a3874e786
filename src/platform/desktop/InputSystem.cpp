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
#include "platform/ui/UiFocus.h"
#include "platform/ui/UiServer.h"

namespace cs {

namespace {

constexpr float kStickDeadZone = 0.18f;

// Loaded: the input layer comes with a window (Window::Open loads SDL).
const SdlLibrary& Sdl() {
  return *SdlLibrary::Load();
}

// Raw values run from -32768 to 32767, so the clamp keeps the lowest one from landing just below
// -1.
float Axis(Sint16 raw) {
  return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
}

float DeadZone(float v) {
  if (std::abs(v) < kStickDeadZone) return 0.0f;
  return (v - std::copysign(kStickDeadZone, v)) / (1.0f - kStickDeadZone);
}

// A stick pushed this far past centre moves the focus once.
constexpr float kStickNavigate = 0.6f;

}  // namespace

InputSystem& InputSystem::Install(Engine& engine, Window& window) {
  return engine.AddSubsystem(std::make_unique<InputSystem>(engine, window));
}

InputSystem::InputSystem(Engine& engine, Window& window)
    : engine_(engine), window_(window), input_(Input::Ensure(engine)) {
  EventSystem::Ensure(engine);
  UiFocus::Of(engine);
  for (int i = 0; i < Sdl().NumJoysticks(); ++i)
    if (Sdl().IsGameController(i)) OpenPad(i);
  // The accelerometer of a phone or tablet; desktops have none, and the
  // game then steers "tilt" by dragging.
  sensorsStarted_ = Sdl().InitSubSystem(SDL_INIT_SENSOR) == 0;
  for (int i = 0; sensorsStarted_ && i < Sdl().NumSensors() && !accel_; ++i)
    if (Sdl().SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) accel_ = Sdl().SensorOpen(i);
  input_.hasAccelerometer = accel_ != nullptr;
  if (accel_) Log::Info("accelerometer open: tilt steering reads it");
  input_.screenSize = glm::vec2(window_.drawableSize());
  UiServer::Of(engine).SetScreenSize(input_.screenSize);
}

InputSystem::~InputSystem() {
  for (const Pad& p : pads_) Sdl().GameControllerClose(p.controller);
  if (accel_) Sdl().SensorClose(accel_);
  if (sensorsStarted_) Sdl().QuitSubSystem(SDL_INIT_SENSOR);
}

void InputSystem::OpenPad(int deviceIndex) {
  // SDL announces the controllers found at start again as added: one open each.
  const int instance = Sdl().JoystickGetDeviceInstanceID(deviceIndex);
  for (const Pad& p : pads_)
    if (Sdl().JoystickInstanceID(Sdl().GameControllerGetJoystick(p.controller)) == instance) return;
  _SDL_GameController* pad = Sdl().GameControllerOpen(deviceIndex);
  if (!pad) return;
  pads_.push_back(Pad{pad});
  const bool rumbles = Sdl().GameControllerHasRumble(pad) == SDL_TRUE;
  input_.padRumbles = input_.padRumbles || rumbles;
  Log::Info("gamepad: {}{}", Sdl().GameControllerName(pad) ? Sdl().GameControllerName(pad) : "",
            rumbles ? " (rumbles)" : "");
}

void InputSystem::ClosePad(int instanceId) {
  // Mark, then sweep: the one unplugged goes, the others stay open.
  for (Pad& p : pads_)
    if (Sdl().JoystickInstanceID(Sdl().GameControllerGetJoystick(p.controller)) == instanceId) {
      Sdl().GameControllerClose(p.controller);
      p.controller = nullptr;
    }
  std::erase_if(pads_, [](const Pad& p) { return p.controller == nullptr; });
  input_.padRumbles = false;
  for (const Pad& p : pads_)
    input_.padRumbles =
        input_.padRumbles || Sdl().GameControllerHasRumble(p.controller) == SDL_TRUE;
  if (pads_.empty()) input_.rumble.reset();
}

glm::vec2 InputSystem::WindowToScreen(int x, int y) const {
  // Window points to drawable pixels (they differ on high-density screens),
  // then y flipped so the origin is the lower-left corner.
  const glm::vec2 drawable(window_.drawableSize());
  // With no current window or a zero size the ratio stays 1. In an 800x600 window drawn at
  // 1600x1200, a click at (100, 50) becomes (200, 1100).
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
  if (accel_) {
    float v[3] = {0.0f, 0.0f, 0.0f};
    if (Sdl().SensorGetData(accel_, v, 3) == 0) input_.accelerometer = glm::vec3(v[0], v[1], v[2]);
  }
  if (input_.rumble) {
    const Input::Rumble r = *input_.rumble;
    const auto strength = static_cast<Uint16>(r.strength * 65535.0f);
    for (const Pad& p : pads_)
      Sdl().GameControllerRumble(p.controller, strength, strength,
                                 static_cast<Uint32>(r.seconds * 1000.0f));
  }
  input_.rumble.reset();
  input_.screenSize = glm::vec2(window_.drawableSize());
  // The ring follows the screen while it is shown; while the car is driven
  // there is nothing to focus (the keys drive), so it goes.
  UiFocus& focus = UiFocus::Of(engine);
  if (input_.keysDrive()) focus.HideRing();
  if (focus.ringShown()) focus.Refresh();
}

void InputSystem::Navigate(Engine& engine, int move) {
  if (input_.keysDrive()) return;
  UiFocus::Of(engine).Navigate(static_cast<UiFocus::Move>(move));
}

void InputSystem::Submit(Engine& engine) {
  if (input_.keysDrive()) return;
  UiFocus::Of(engine).Submit();
}

void InputSystem::Back(Engine& engine, bool down) {
  // In a menu or a dialog, Back leaves or closes it; in play (or where
  // nothing goes back) it is the pause key.
  if (down && !input_.keysDrive() && UiFocus::Of(engine).Back()) {
    backTaken_ = true;
    return;
  }
  if (!down && backTaken_) {
    backTaken_ = false;
    return;
  }
  input_.SetKey(Input::Key::Pause, down);
}

void InputSystem::UpdateDrivingKeys() {
  for (int i = 0; i < Input::kDrivingKeyCount; ++i) {
    const auto action = static_cast<Input::Key>(i);
    bool held = false;
    for (Input::KeyCode code : input_.binding(action))
      held = held || (code > 0 && keysDown_.count(code) > 0);
    input_.SetKey(action, held);
  }
}

void InputSystem::PollGamepad() {
  Input::Gamepad& g = input_.gamepad;
  g = {};
  g.connected = !pads_.empty();
  // Every pad drives: the strongest steer, the deepest pedals, any handbrake.
  for (Pad& p : pads_) {
    _SDL_GameController* pad = p.controller;
    float steer = DeadZone(Axis(Sdl().GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX)));
    if (Sdl().GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT)) steer = -1.0f;
    if (Sdl().GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) steer = 1.0f;
    if (std::abs(steer) > std::abs(g.steer)) g.steer = steer;
    float throttle =
        std::max(0.0f, Axis(Sdl().GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT)));
    float brake =
        std::max(0.0f, Axis(Sdl().GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT)));
    if (Sdl().GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_UP)) throttle = 1.0f;
    if (Sdl().GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN)) brake = 1.0f;
    g.throttle = std::max(g.throttle, throttle);
    g.brake = std::max(g.brake, brake);
    g.handbrake = g.handbrake || Sdl().GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_X) != 0;
    // The left stick moves the focus once per push, as the d-pad does.
    auto push = [](float v) { return v > kStickNavigate ? 1 : v < -kStickNavigate ? -1 : 0; };
    const int x = push(Axis(Sdl().GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX)));
    const int y = push(Axis(Sdl().GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY)));
    if (x != p.stickX && x != 0)
      Navigate(engine_, static_cast<int>(x > 0 ? UiFocus::Move::Right : UiFocus::Move::Left));
    if (y != p.stickY && y != 0)
      Navigate(engine_, static_cast<int>(y > 0 ? UiFocus::Move::Down : UiFocus::Move::Up));
    p.stickX = x;
    p.stickY = y;
  }
}

void InputSystem::Handle(Engine& engine, const SDL_Event& e) {
  EventSystem& events = EventSystem::Ensure(engine);
  auto pressAt = [&](glm::vec2 p, int id) {
    UiFocus::Of(engine).HideRing();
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
        keysDown_.clear();
        viewPointerId_ = -100;
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = e.type == SDL_KEYDOWN;
      const SDL_Scancode code = e.key.keysym.scancode;
      if (down && code == SDL_SCANCODE_F11 && !e.key.repeat) {
        window_.ToggleFullscreen();
        UiServer::Of(engine).SetScreenSize(glm::vec2(window_.drawableSize()));
        break;
      }
      // Rebinding: the next key pressed is the new key (Esc: none).
      if (down && !e.key.repeat && input_.capturing()) {
        input_.NoteKeyCaptured(static_cast<Input::KeyCode>(code));
        captureSwallow_ = static_cast<Input::KeyCode>(code);
        break;
      }
      if (!down && captureSwallow_ == static_cast<Input::KeyCode>(code)) {
        captureSwallow_ = 0;
        break;
      }
      if (down) input_.lastDevice = Input::Device::Keyboard;
      if (down)
        keysDown_.insert(static_cast<Input::KeyCode>(code));
      else
        keysDown_.erase(static_cast<Input::KeyCode>(code));
      UpdateDrivingKeys();
      // The interface's keys: arrows and Tab move the focus (held arrows
      // repeat), Enter and Space press, Esc goes back.
      const bool shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
      if (down) {
        switch (code) {
          case SDL_SCANCODE_UP:
            Navigate(engine, static_cast<int>(UiFocus::Move::Up));
            break;
          case SDL_SCANCODE_DOWN:
            Navigate(engine, static_cast<int>(UiFocus::Move::Down));
            break;
          case SDL_SCANCODE_LEFT:
            Navigate(engine, static_cast<int>(UiFocus::Move::Left));
            break;
          case SDL_SCANCODE_RIGHT:
            Navigate(engine, static_cast<int>(UiFocus::Move::Right));
            break;
          case SDL_SCANCODE_TAB:
            Navigate(engine,
                     static_cast<int>(shift ? UiFocus::Move::Previous : UiFocus::Move::Next));
            break;
          default:
            break;
        }
      }
      if (e.key.repeat) break;
      if (code == SDL_SCANCODE_ESCAPE || code == SDL_SCANCODE_AC_BACK) {
        Back(engine, down);
      } else if (code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER ||
                 code == SDL_SCANCODE_SPACE) {
        if (code != SDL_SCANCODE_SPACE) input_.SetKey(Input::Key::Submit, down);
        if (down) Submit(engine);
      }
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      pressAt(WindowToScreen(e.button.x, e.button.y), PointerEventData::kMousePointerId);
      break;
    case SDL_MOUSEBUTTONUP:
      UiFocus::Of(engine).HideRing();
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      releaseAt(WindowToScreen(e.button.x, e.button.y), PointerEventData::kMousePointerId);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      // A mouse that moves takes over from the keys: the ring goes.
      if (std::abs(e.motion.xrel) + std::abs(e.motion.yrel) > 2) UiFocus::Of(engine).HideRing();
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
        input_.lastDevice = Input::Device::Touch;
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
      OpenPad(e.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      ClosePad(e.cdevice.which);
      // A car must not drive on with what the gone pad held; the pads still
      // there are read again this frame.
      input_.gamepad = {};
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      if (down) input_.lastDevice = Input::Device::Pad;
      switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_START:
          input_.SetKey(Input::Key::Pause, down);
          break;
        case SDL_CONTROLLER_BUTTON_A:
          input_.SetKey(Input::Key::Submit, down);
          if (down) Submit(engine);
          break;
        case SDL_CONTROLLER_BUTTON_B:
          Back(engine, down);
          break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
          if (down) Navigate(engine, static_cast<int>(UiFocus::Move::Up));
          break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
          if (down) Navigate(engine, static_cast<int>(UiFocus::Move::Down));
          break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
          if (down) Navigate(engine, static_cast<int>(UiFocus::Move::Left));
          break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
          if (down) Navigate(engine, static_cast<int>(UiFocus::Move::Right));
          break;
        default:
          break;
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace cs
