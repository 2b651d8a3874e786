// The desktop input layer on SDL's own events: synthetic finger events (two
// fingers on two controls at once, a finger on the open view), SDL's
// virtual joystick (the d-pad moves the focus, A presses, B goes back, a
// rumble reaches the pad) and the keyboard's driving keys while a car is
// driven. A hidden window on the offscreen driver; skipped where SDL can
// open none.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <SDL2/SDL.h>

#include "platform/desktop/InputSystem.h"
#include "platform/desktop/Window.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "platform/sdl/SdlLibrary.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFocus.h"
#include "support/EngineFixture.h"
#include "support/VirtualPad.h"

namespace {

using curbside::testing::EngineFixture;
using curbside::testing::VirtualPad;

// Which pointers hold it now.
class Holder : public cs::Component, public cs::PointerHandler {
 public:
  void OnPointerDown(cs::PointerEventData& d) override { held.push_back(d.pointerId); }
  void OnPointerUp(cs::PointerEventData& d) override { std::erase(held, d.pointerId); }
  std::vector<int> held;
};

// One hidden window for the whole program, open until the process ends: the
// engines of the tests (and their input layers) come and go before it.
cs::Window* SharedWindow(std::string& why) {
  static std::string error;
  static cs::Window* window = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // A hidden window never has the focus: the pad's events must count anyway.
    setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
    return cs::Window::Open(
               cs::WindowConfig{.width = 1280, .height = 720, .hidden = true, .vsync = false},
               &error)
        .release();
  }();
  why = error;
  return window;
}

class DesktopInputTest : public EngineFixture {
 protected:
  void SetUp() override {
    std::string why;
    window_ = SharedWindow(why);
    if (!window_) GTEST_SKIP() << "no window on this machine: " << why;
    input_ = &cs::InputSystem::Install(engine, *window_);
    canvas_ = CreateGameObject("Canvas")->AddComponent<cs::Canvas>();
    Step();
  }

  cs::GameObject* Element(const char* name, glm::vec2 position, glm::vec2 size = {160, 80}) {
    auto* go = CreateGameObject(name, &canvas_->transform());
    auto* rt = go->AddComponent<cs::RectTransform>();
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(position);
    go->AddComponent<cs::Image>();
    return go;
  }
  cs::Button* MakeButton(const char* name, glm::vec2 position) {
    auto* b = Element(name, position)->AddComponent<cs::Button>();
    b->onClick.AddListener([this, name] { pressed.emplace_back(name); });
    return b;
  }
  // A finger event at a point of the window (pixels from the top left).
  void Finger(Uint32 type, SDL_FingerID finger, glm::vec2 px) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    e.tfinger.x = px.x / 1280.0f;
    e.tfinger.y = px.y / 720.0f;
    e.tfinger.pressure = 1.0f;
    cs::SdlLibrary::Load()->PushEvent(&e);
  }
  void Key(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    cs::SdlLibrary::Load()->PushEvent(&e);
  }
  std::string Focused() {
    cs::UiFocus& f = cs::UiFocus::Of(engine);
    f.Refresh();
    return f.focused() ? f.focused()->gameObject().name : "";
  }
  cs::Input& input() { return *cs::Input::Of(engine); }

  cs::Window* window_ = nullptr;
  cs::InputSystem* input_ = nullptr;
  cs::Canvas* canvas_ = nullptr;
  std::vector<std::string> pressed;
};

TEST_F(DesktopInputTest, TwoFingersHoldTwoControlsAtOnceAndAFingerOnTheViewIsTheViewPointer) {
  auto* gas = Element("Gas", {500, -250})->AddComponent<Holder>();
  auto* left = Element("Left", {-500, -250})->AddComponent<Holder>();
  Step();
  // Window pixels, from the top left: the controls' centres.
  const glm::vec2 gasAt{640 + 500, 360 + 250}, leftAt{640 - 500, 360 + 250};
  Finger(SDL_FINGERDOWN, 7, gasAt);
  Step();
  Finger(SDL_FINGERDOWN, 9, leftAt);
  Step();
  ASSERT_EQ(gas->held.size(), 1u);
  ASSERT_EQ(left->held.size(), 1u);
  EXPECT_NE(gas->held[0], left->held[0]) << "each finger is a pointer of its own";
  // A third finger on the open road steers by dragging.
  Finger(SDL_FINGERDOWN, 11, {640, 200});
  Step();
  ASSERT_TRUE(input().viewPointer);
  EXPECT_FLOAT_EQ(input().viewPointer->x, 640.0f);
  EXPECT_FLOAT_EQ(input().viewPointer->y, 720.0f - 200.0f) << "origin lower left";
  Finger(SDL_FINGERMOTION, 11, {900, 200});
  Step();
  EXPECT_FLOAT_EQ(input().viewPointer->x, 900.0f);
  // Lifting one finger lets go of its control only.
  Finger(SDL_FINGERUP, 9, leftAt);
  Step();
  EXPECT_TRUE(left->held.empty());
  EXPECT_EQ(gas->held.size(), 1u);
  EXPECT_TRUE(input().viewPointer);
  Finger(SDL_FINGERUP, 11, {900, 200});
  Finger(SDL_FINGERUP, 7, gasAt);
  Step();
  EXPECT_FALSE(input().viewPointer);
  EXPECT_TRUE(gas->held.empty());
}

TEST_F(DesktopInputTest, AVirtualPadsDpadMovesTheFocusAPressesBGoesBackAndACrashRumbles) {
  MakeButton("Play", {0, 150})->focusFirst = true;
  MakeButton("Settings", {0, 0});
  MakeButton("Exit", {0, -150})->backAction = true;
  VirtualPad pad;
  if (!pad.ok()) GTEST_SKIP() << "SDL made no virtual joystick";
  Step();  // the pad is announced and opened
  ASSERT_TRUE(input().gamepad.connected);
  auto tap = [&](SDL_GameControllerButton b) {
    pad.SetButton(b, true);
    Step();
    pad.SetButton(b, false);
    Step();
  };
  tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);  // shows the ring on PLAY
  EXPECT_EQ(Focused(), "Play");
  EXPECT_TRUE(cs::UiFocus::Of(engine).ringShown());
  tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_EQ(Focused(), "Settings");
  tap(SDL_CONTROLLER_BUTTON_A);
  tap(SDL_CONTROLLER_BUTTON_B);
  EXPECT_EQ(pressed, (std::vector<std::string>{"Settings", "Exit"}));
  EXPECT_FALSE(input().Pressed(cs::Input::Key::Pause)) << "B went to the menu, not the pause";
  // The left stick moves the focus once per push too.
  pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTY, -1.0f);
  Step();
  pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTY, 0.0f);
  Step();
  EXPECT_EQ(Focused(), "Play");
  // Driving: the trigger and the stick reach the gamepad's state.
  pad.SetAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0f);
  pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 1.0f);
  Step();
  EXPECT_GT(input().gamepad.throttle, 0.9f);
  EXPECT_GT(input().gamepad.steer, 0.9f);
  // A crash asks for a rumble; the pad feels it.
  ASSERT_TRUE(input().padRumbles);
  input().RequestRumble(0.8f, 0.4f);
  Step();
  EXPECT_EQ(pad.rumbles, 1);
  EXPECT_GT(pad.rumbleLow, 30000);
}

TEST_F(DesktopInputTest, WhileACarIsDrivenTheArrowsDriveAndDoNotMoveTheFocus) {
  MakeButton("Pause", {0, 0});
  MakeButton("Other", {0, -200});
  Key(SDL_SCANCODE_DOWN, true);  // in a menu: the ring shows
  Key(SDL_SCANCODE_DOWN, false);
  Step();
  const std::string before = Focused();
  input().TakeKeysForDriving();
  Step();  // the frame the car drove in
  Key(SDL_SCANCODE_DOWN, true);
  input().TakeKeysForDriving();
  Step();
  EXPECT_TRUE(input().Held(cs::Input::Key::Down)) << "the key brakes";
  EXPECT_EQ(Focused(), before) << "and moves no focus";
  Key(SDL_SCANCODE_DOWN, false);
  Step();
  EXPECT_FALSE(input().Held(cs::Input::Key::Down));
}

TEST_F(DesktopInputTest, ARebindingTakesTheNextKeyAndEscKeepsTheOldOne) {
  input().BeginKeyCapture();
  Key(SDL_SCANCODE_F, true);
  Step();
  Key(SDL_SCANCODE_F, false);
  Step();
  EXPECT_EQ(input().TakeCapturedKey(), 9) << "F, as USB numbers it";
  EXPECT_FALSE(input().Held(cs::Input::Key::Up));
  input().BeginKeyCapture();
  Key(SDL_SCANCODE_ESCAPE, true);
  Step();
  EXPECT_FALSE(input().capturing());
  EXPECT_TRUE(input().captureCancelled());
  EXPECT_FALSE(input().TakeCapturedKey());
  EXPECT_FALSE(input().Pressed(cs::Input::Key::Pause)) << "the Esc was the capture's";
}

}  // namespace
