// The player's devices beyond the keyboard's defaults: tilt steering from
// injected accelerometer readings (calibrated at the level's start, with a
// dead zone, falling back to dragging without a sensor), the rebound
// driving keys (stored, a taken key refused, reset), a crash's rumble, and
// several fingers on the on-screen controls at once.
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/Constants.h"
#include "core/PrefKeys.h"
#include "core/PrefRules.h"
#include "gameplay/CarControls.h"
#include "gameplay/GameManager.h"
#include "gameplay/KeyBindings.h"
#include "gameplay/PlayerController.h"
#include "gameplay/PlayerInput.h"
#include "hud/ControlsCard.h"
#include "hud/UIManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/VehicleController.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PrefStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/GamePlayScene.h"
#include "scenes/RunOptions.h"
#include "scenes/SceneRegistry.h"
#include "support/EngineFixture.h"

namespace curbside {
namespace {

using Key = cs::Input::Key;

// Gravity as a device held in landscape reads it, rolled `degrees` to the
// right (m/s², device axes).
glm::vec3 Rolled(float degrees) {
  // The cosine share of gravity is split 0.8 to 0.6 between y and z, as for a screen leaning back.
  // Since 0.8² + 0.6² = 1, the vector keeps the length 9.81 at every roll; at 0 degrees it is
  // about (0, 7.85, 5.89).
  const float r = glm::radians(degrees);
  return {9.81f * std::sin(r), 9.81f * std::cos(r) * 0.8f, 9.81f * std::cos(r) * 0.6f};
}

// Runs the real gameplay scene on an in-memory preference store and steers it through the engine's
// own Input. A test sets its preferences and device state first, then calls Play(), which fills in
// gm and vehicle; both are null until then.
class DeviceControlsTest : public testing::EngineFixture {
 protected:
  // The store goes in before the first SetInt, so the values land in memory. Autoplay is off so
  // that the driving comes from the test's input, and the scenes are registered here because
  // Play() loads one by name.
  DeviceControlsTest() : store_(cs::PrefStore::OpenInMemory()), input(cs::Input::Ensure(engine)) {
    prefs().Install(store_.get());
    prefs().SetInt("CarRecommended", 1);
    prefs().SetInt("SelectedLevel", 1);
    RunOptions::Of(engine).autoplay = RunOptions::Autoplay::Off;
    SceneRegistry::RegisterAll(engine);
  }
  // The body runs before the members are destroyed, so the preferences let go of the raw pointer
  // while store_ still owns the object.
  ~DeviceControlsTest() override { prefs().Install(nullptr); }

  // Returns nothing because the ASSERT macros need a void function; the results are left in gm and
  // vehicle. A test may call it again, which loads the scene anew and replaces both pointers, so
  // ones kept from an earlier call must not be used.
  void Play() {
    sceneManager().LoadScene(GamePlayScene::kName);
    Step(kFrame);
    ASSERT_TRUE(sceneManager().lastBuildError().empty());
    gm = GameManager::instance(engine).Get();
    ASSERT_NE(gm, nullptr);
    // The cap of 600 frames turns a level that never starts into a failed assertion instead of an
    // endless loop.
    for (int i = 0; i < 600 && !gm->isGameStarted; ++i) Step(kFrame);
    ASSERT_TRUE(gm->isGameStarted);
    vehicle = gm->Car()->GetComponent<cs::VehicleController>();
    ASSERT_NE(vehicle, nullptr);
  }
  // Gives a named object's centre in screen coordinates, as the pointer events take it. It returns
  // a value and so cannot ASSERT: a missing name is reported as a failure and yields (0, 0).
  glm::vec2 CentreOf(const std::string& name) {
    cs::GameObject* go = Find(name);
    EXPECT_NE(go, nullptr) << name;
    return go ? go->GetComponent<cs::RectTransform>()->screenRect().center() : glm::vec2(0.0f);
  }

  std::unique_ptr<cs::PrefStore> store_;
  cs::Input& input;
  GameManager* gm = nullptr;
  cs::VehicleController* vehicle = nullptr;
};

struct TiltCase {
  float degrees;  // from the angle held at the start
  int sign;       // of the steering: -1, 0, 1
};

TEST_F(DeviceControlsTest, TiltSteersFromTheAngleTheDeviceWasHeldAtTheStartPastADeadZone) {
  Constants::SetVehicleControl(prefs(), "tilt");
  input.hasAccelerometer = true;
  // Must be set before Play(), because the angle read at the level's start becomes the centre.
  input.accelerometer = Rolled(12.0f);  // held a little tilted: that is straight ahead
  Play();
  input.SetKey(Key::Up, true);
  StepFrames(30);
  EXPECT_FLOAT_EQ(vehicle->steer, 0.0f) << "the start's angle is the centre";
  // The angles are relative to the held 12 degrees: -2.5 is a device rolled to 9.5 and must still
  // count as straight. The rows run on without a reset, so the last one also shows the wheel
  // coming back from the 30 degree turn.
  const std::vector<TiltCase> cases = {{2.0f, 0},    {-2.5f, 0}, {15.0f, 1},
                                       {-15.0f, -1}, {30.0f, 1}, {0.0f, 0}};
  for (const TiltCase& c : cases) {
    input.accelerometer = Rolled(12.0f + c.degrees);
    StepFrames(40);
    // A steer within 0.02 of zero counts as straight.
    const int sign = vehicle->steer > 0.02f ? 1 : vehicle->steer < -0.02f ? -1 : 0;
    EXPECT_EQ(sign, c.sign) << c.degrees << " degrees";
  }
}

// The roll has to be measured against y and z together. Against y alone, 20 degrees would read as
// about 24.5, well outside the tolerance.
TEST_F(DeviceControlsTest, TiltAngleReadsTheRollOfALandscapeDevice) {
  EXPECT_NEAR(PlayerInput::TiltAngle(Rolled(0.0f)), 0.0f, 1e-3f);
  EXPECT_NEAR(PlayerInput::TiltAngle(Rolled(20.0f)), 20.0f, 0.5f);
  EXPECT_NEAR(PlayerInput::TiltAngle(Rolled(-35.0f)), -35.0f, 0.5f);
}

TEST_F(DeviceControlsTest, WithoutAnAccelerometerTiltModeSteersByDragging) {
  Constants::SetVehicleControl(prefs(), "tilt");
  ASSERT_FALSE(input.accelerometer);
  Play();
  input.screenSize = {1280, 720};
  // The first ten frames fix where the drag begins; the pointer then moves a quarter of the width,
  // 320 pixels, from x = 400 to 720 at the same height.
  input.viewPointer = glm::vec2(400, 360);
  StepFrames(10);
  input.viewPointer = glm::vec2(400 + 1280 * 0.25f, 360);
  StepFrames(40);
  EXPECT_GT(vehicle->steer, 0.05f);
  EXPECT_FLOAT_EQ(vehicle->throttle, 1.0f) << "a drag on the road also drives";
}

// The last argument of PointerDown and PointerUp is the finger's id, and each press is released
// with the id that made it.
TEST_F(DeviceControlsTest, SeveralFingersHoldGasAndSteerAtOnce) {
  Constants::SetVehicleControl(prefs(), "buttons");
  Play();
  auto& events = cs::EventSystem::Ensure(engine);
  // Finger 3 holds GAS, finger 4 comes down on RIGHT while GAS stays held.
  events.PointerDown(CentreOf("AcceleratorButton"), 3);
  StepFrames(5);
  events.PointerDown(CentreOf("RightButton"), 4);
  StepFrames(30);
  EXPECT_FLOAT_EQ(vehicle->throttle, 1.0f);
  EXPECT_GT(vehicle->steer, 0.1f);
  // Lifting the steering finger leaves the gas held; lifting both stops.
  events.PointerUp(CentreOf("RightButton"), 4);
  StepFrames(30);
  EXPECT_FLOAT_EQ(vehicle->throttle, 1.0f);
  EXPECT_NEAR(vehicle->steer, 0.0f, 0.05f);
  events.PointerUp(CentreOf("AcceleratorButton"), 3);
  StepFrames(2);
  EXPECT_FLOAT_EQ(vehicle->throttle, 0.0f);
}

TEST_F(DeviceControlsTest, AReboundKeyDrivesAndIsStoredForTheNextRun) {
  // F (HID 9) accelerates; the arrows still do too (the second key).
  ASSERT_FALSE(KeyBindings::Bind(prefs(), input, 0, 0, 9));
  EXPECT_EQ(prefs().GetInt(prefkeys::kDrivingKeys[0][0], 0), 9);
  // A separate Input that never saw the Bind call, so its changed key can only have come through
  // Load.
  cs::Input next;  // a later run reads the store
  KeyBindings::Load(prefs(), next);
  EXPECT_EQ(next.ActionOf(9), Key::Up);
  EXPECT_FALSE(next.ActionOf(82)) << "the up arrow was the key replaced";
  EXPECT_EQ(next.ActionOf(26), Key::Up) << "W, the second key, stays";
}

struct RefusedCase {
  int action, slot;
  cs::Input::KeyCode code;
  const char* says;
};

// Bind returns the reason for a refusal, or nothing when it accepts the key.
TEST_F(DeviceControlsTest, AKeyTakenByAnotherActionOrTheMenusIsRefusedAndNothingChanges) {
  const std::vector<RefusedCase> cases = {
      {0, 0, 22, "S IS ALREADY BRAKE: PICK ANOTHER KEY"},
      {2, 1, 26, "W IS ALREADY ACCELERATE: PICK ANOTHER KEY"},
      {4, 0, 41, "ESC IS FOR THE MENUS: PICK ANOTHER KEY"},
      {1, 0, 40, "ENTER IS FOR THE MENUS: PICK ANOTHER KEY"},
      {3, 1, 0, "that key cannot be read: pick another key"},
  };
  for (const RefusedCase& c : cases) {
    // A copy, not a reference, so it still holds the old keys after the call.
    const cs::Input::Binding before = input.binding(KeyBindings::ActionAt(c.action));
    const std::optional<std::string> why =
        KeyBindings::Bind(prefs(), input, c.action, c.slot, c.code);
    ASSERT_TRUE(why) << c.says;
    EXPECT_EQ(*why, c.says);
    EXPECT_EQ(input.binding(KeyBindings::ActionAt(c.action)), before);
    // Holds because the store starts empty and no earlier row succeeds in binding a key.
    EXPECT_FALSE(prefs().HasKey(prefkeys::kDrivingKeys[c.action][c.slot]));
  }
}

TEST_F(DeviceControlsTest, ResetBringsBackTheDefaultKeysAndForgetsTheStoredOnes) {
  ASSERT_FALSE(KeyBindings::Bind(prefs(), input, 4, 1, 225));  // left shift: handbrake
  ASSERT_FALSE(KeyBindings::Bind(prefs(), input, 2, 0, 20));   // Q: steer left
  KeyBindings::Reset(prefs(), input);
  for (int i = 0; i < KeyBindings::kActions; ++i) {
    EXPECT_EQ(input.binding(KeyBindings::ActionAt(i)),
              cs::Input::DefaultBinding(KeyBindings::ActionAt(i)));
    for (std::string_view key : prefkeys::kDrivingKeys[i]) EXPECT_FALSE(prefs().HasKey(key));
  }
}

// Only the range 0 to 255 is required here, not which key takes the place of 9999.
TEST_F(DeviceControlsTest, AStoredKeyOutOfRangeIsRepairedWhenRead) {
  PrefRules::Install(prefs());
  prefs().SetInt(prefkeys::kDrivingKeys[1][0], 9999);
  cs::Input fresh;
  KeyBindings::Load(prefs(), fresh);
  const cs::Input::KeyCode code = fresh.binding(Key::Down)[0];
  EXPECT_GE(code, 0);
  EXPECT_LE(code, 255);
}

TEST_F(DeviceControlsTest, AHurdleRumblesAPadThatCanAndAsksNothingOfOneThatCannot) {
  for (const bool rumbles : {true, false}) {
    SCOPED_TRACE(rumbles ? "a pad with motors" : "a pad without");
    input.padRumbles = rumbles;
    // Clears what the first pass left; otherwise the pad without motors would seem to have
    // rumbled.
    input.rumble.reset();
    Play();
    cs::GameObject* hurdle = CreateGameObject("Barrier");
    hurdle->tag = "Hurdles";
    auto* collider = hurdle->AddComponent<cs::BoxCollider>();
    collider->SetTrigger(true);
    // Called directly, with no frame stepped before the check, so the rumble has to be requested
    // within the handler itself.
    gm->Car()->GetComponent<PlayerController>()->OnTriggerEnter(*collider);
    EXPECT_EQ(input.rumble.has_value(), rumbles);
    if (rumbles) {
      EXPECT_GT(input.rumble->strength, 0.5f);
    }
  }
}

struct CardCase {
  cs::Input::Device device;
  const char* title;
  const char* mentions;
};

TEST_F(DeviceControlsTest, TheFirstLevelStartShowsTheControlsOfTheDeviceInUseOnceAndNeverAgain) {
  const std::vector<CardCase> cases = {
      {cs::Input::Device::Keyboard, "HOW TO DRIVE: KEYS", "GAS: F / W"},
      {cs::Input::Device::Pad, "HOW TO DRIVE: GAMEPAD", "RIGHT TRIGGER"},
      {cs::Input::Device::Touch, "HOW TO DRIVE: TOUCH", "SEVERAL FINGERS"}};
  ASSERT_FALSE(KeyBindings::Bind(prefs(), input, 0, 0, 9));  // the card names the keys as bound
  for (const CardCase& c : cases) {
    SCOPED_TRACE(c.title);
    // Makes each pass a first start again; with the mark still stored, the card would stay hidden
    // as it does in the last part of this test.
    prefs().DeleteKey(prefkeys::kControlsCardShown);
    input.lastDevice = c.device;
    Play();
    cs::GameObject* card = Find("ControlsCard");
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(card->activeSelf());
    EXPECT_EQ(Find("ControlsCardTitle")->GetComponent<cs::Text>()->text, c.title);
    EXPECT_NE(Find("ControlsCardText")->GetComponent<cs::Text>()->text.find(c.mentions),
              std::string::npos);
    // It goes by itself once the car has been driven a while.
    StepSeconds(7.0);
    EXPECT_FALSE(card->activeSelf());
  }
  Play();  // a later start: none
  auto* controls = FindObjectOfType<ControlsCard>();
  ASSERT_NE(controls, nullptr);
  // Without this the final check could not tell a hidden card from one that was never built.
  ASSERT_TRUE(controls->card);
  EXPECT_FALSE(controls->card->activeSelf());
}

TEST_F(DeviceControlsTest, GotItSkipsTheControlsCard) {
  Play();
  cs::GameObject* card = Find("ControlsCard");
  ASSERT_TRUE(card->activeSelf());
  // No frame follows the press, so hiding the card and storing the mark must both happen in the
  // button's handler.
  Find("ControlsCardGo")->GetComponent<cs::Button>()->Press();
  EXPECT_FALSE(card->activeSelf());
  EXPECT_EQ(prefs().GetInt(prefkeys::kControlsCardShown, 0), 1);
}

}  // namespace
}  // namespace curbside
