// Gamepads in a window (SDL's offscreen driver, pads made by SDL as virtual
// game controllers): every connected pad drives, and unplugging one leaves
// the others driving.
#include <SDL2/SDL.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/desktop/InputSystem.h"
#include "platform/desktop/Window.h"
#include "platform/engine/Engine.h"
#include "platform/engine/LogTail.h"
#include "platform/input/Input.h"
#include "support/EngineFixture.h"

// Under LeakSanitizer: the GL driver and the X/EGL client libraries keep
// allocations until the process ends; they are theirs, not the engine's. (The
// window stays open to the end, so the driver is still loaded when the leak
// check names the libraries.)
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libGLX_mesa\nleak:libEGL_mesa\nleak:libgallium\nleak:swrast_dri\nleak:libLLVM\n"
         "leak:libdrm\nleak:libX11\nleak:libxcb\nleak:libglapi\nleak:libdbus\nleak:libSDL2\n";
}

namespace {

// One hidden window for the test program, open until the process ends (see
// above); null, with the reason, when none can be made.
cs::Window* SharedWindow(std::string& why) {
  static std::string error;
  static cs::Window* window = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // The offscreen window never has the focus, and SDL holds pads still
    // for a program without it unless told otherwise.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    return cs::Window::Open(cs::WindowConfig{.hidden = true, .vsync = false}, &error).release();
  }();
  why = error;
  return window;
}

// A pad SDL makes up: a game controller with every axis and button.
int AttachPad() {
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  return SDL_JoystickAttachVirtualEx(&desc);
}

class GamepadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log_.SetEcho(false);
    std::string why;
    window_ = SharedWindow(why);
    if (!window_) GTEST_SKIP() << "no window on this machine: " << why;
    engine_ = std::make_unique<cs::Engine>(
        cs::EngineConfig{.headless = true, .seed = 1, .webBase = curbside::testing::kNoWebOrigin});
    engine_->logTail().SetEcho(false);
  }
  void TearDown() override {
    engine_.reset();
    for (int i = SDL_NumJoysticks() - 1; i >= 0; --i)
      if (SDL_JoystickIsVirtual(i)) SDL_JoystickDetachVirtual(i);
  }
  // Pushes the right trigger of `pad` all the way, or lets it go.
  void Trigger(SDL_Joystick* pad, bool pressed) {
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, pressed ? 32767 : -32768);
  }
  float Throttle() {
    engine_->Step(1.0 / 60.0);
    return cs::Input::Ensure(*engine_).gamepad.throttle;
  }

  cs::LogTail log_;
  cs::Window* window_ = nullptr;
  std::unique_ptr<cs::Engine> engine_;
};

TEST_F(GamepadTest, EveryPadDrivesAndUnpluggingOneLeavesTheOthers) {
  const int first = AttachPad(), second = AttachPad();
  ASSERT_GE(first, 0) << SDL_GetError();
  ASSERT_GE(second, 0) << SDL_GetError();
  SDL_Joystick* a = SDL_JoystickOpen(first);
  SDL_Joystick* b = SDL_JoystickOpen(second);
  ASSERT_TRUE(a && b) << SDL_GetError();
  const SDL_JoystickID bId = SDL_JoystickInstanceID(b);
  cs::InputSystem::Install(*engine_, *window_);
  Trigger(a, false);
  Trigger(b, false);
  EXPECT_EQ(Throttle(), 0.0f);
  EXPECT_TRUE(cs::Input::Ensure(*engine_).gamepad.connected);

  Trigger(b, true);
  EXPECT_GT(Throttle(), 0.9f) << "the second pad drives too";
  Trigger(b, false);
  Trigger(a, true);
  EXPECT_GT(Throttle(), 0.9f) << "and so does the first";

  // The first pad is unplugged: the second drives on.
  SDL_JoystickClose(a);
  ASSERT_EQ(SDL_JoystickDetachVirtual(first), 0) << SDL_GetError();
  EXPECT_EQ(Throttle(), 0.0f) << "nothing is held from the pad that went";
  int bIndex = -1;
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_JoystickGetDeviceInstanceID(i) == bId) bIndex = i;
  ASSERT_GE(bIndex, 0);
  Trigger(b, true);
  EXPECT_GT(Throttle(), 0.9f) << "the pad still plugged in drives";
  EXPECT_TRUE(cs::Input::Ensure(*engine_).gamepad.connected);
  SDL_JoystickClose(b);
}

}  // namespace
