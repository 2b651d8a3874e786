#pragma once
// A gamepad made by SDL's virtual joystick driver, for tests of the input
// layer: it shows up as a game controller (the A, B, X, Y, Back, Guide,
// Start, stick and shoulder buttons, the d-pad and all six axes), its
// buttons and axes are set by the test, and the rumble the game asks of it
// is recorded. Needs SDL's joystick subsystem (a cs::Window starts it).
#include <SDL2/SDL.h>

#include "platform/sdl/SdlLibrary.h"

namespace curbside::testing {

class VirtualPad {
 public:
  VirtualPad() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
    desc.button_mask = (1u << (SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1)) - 1u;
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1u;
    desc.name = "Test pad";
    desc.userdata = this;
    desc.Rumble = [](void* self, Uint16 low, Uint16 high) {
      auto* pad = static_cast<VirtualPad*>(self);
      pad->rumbleLow = low;
      pad->rumbleHigh = high;
      ++pad->rumbles;
      return 0;
    };
    const cs::SdlLibrary& sdl = *cs::SdlLibrary::Load();
    index_ = sdl.JoystickAttachVirtualEx(&desc);
    if (index_ >= 0) joystick_ = sdl.JoystickOpen(index_);
    if (!joystick_) return;
    SetAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.0f);
    SetAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.0f);
  }
  ~VirtualPad() {
    const cs::SdlLibrary& sdl = *cs::SdlLibrary::Load();
    if (joystick_) sdl.JoystickClose(joystick_);
    if (index_ >= 0) sdl.JoystickDetachVirtual(index_);
  }
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  bool ok() const { return joystick_ != nullptr; }
  void SetButton(SDL_GameControllerButton button, bool down) {
    cs::SdlLibrary::Load()->JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
  }
  // -1..1 for a stick, 0..1 for a trigger (a trigger's raw axis rests at
  // its low end, as a real pad's does).
  void SetAxis(SDL_GameControllerAxis axis, float value) {
    float v = value < -1.0f ? -1.0f : value > 1.0f ? 1.0f : value;
    const bool trigger =
        axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    if (trigger) v = (v < 0.0f ? 0.0f : v) * 2.0f - 1.0f;
    const float raw = v < 0.0f ? v * 32768.0f : v * 32767.0f;
    cs::SdlLibrary::Load()->JoystickSetVirtualAxis(joystick_, axis, static_cast<Sint16>(raw));
  }

  int rumbles = 0;
  Uint16 rumbleLow = 0, rumbleHigh = 0;

 private:
  int index_ = -1;
  SDL_Joystick* joystick_ = nullptr;
};

}  // namespace curbside::testing
