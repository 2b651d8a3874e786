// The player's controls on the shipped level 1, headless: keys, the
// on-screen pedals, a pointer held on the view and the steering mode drive
// the car and hold the accelerator the fuel gauge counts; Esc and a lost
// focus pause.
#include <cmath>
#include <memory>
#include <string>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "core/Constants.h"
#include "gameplay/CarControls.h"
#include "gameplay/DriveRoute.h"
#include "gameplay/GameManager.h"
#include "gameplay/Level.h"
#include "gameplay/PlayerInput.h"
#include "hud/HoldButton.h"
#include "hud/UIManager.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/engine/GameEvents.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/VehicleController.h"
#include "platform/physics/VehicleTuning.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PrefStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFocus.h"
#include "scenes/GamePlayScene.h"
#include "scenes/RunOptions.h"
#include "scenes/SceneRegistry.h"
#include "services/AdsManager.h"
#include "support/EngineFixture.h"

namespace curbside {
namespace {

using Key = cs::Input::Key;

class PlayerInputTest : public testing::EngineFixture {
 protected:
  PlayerInputTest() : store_(cs::PrefStore::OpenInMemory()), input(cs::Input::Ensure(engine)) {
    prefs().Install(store_.get());
    prefs().SetInt("CarRecommended", 1);
    prefs().SetInt("SelectedLevel", 1);
    RunOptions::Of(engine).autoplay = RunOptions::Autoplay::Off;
    SceneRegistry::RegisterAll(engine);
  }
  ~PlayerInputTest() override { prefs().Install(nullptr); }

  // Loads level 1 and runs the countdown.
  void Play() {
    sceneManager().LoadScene(GamePlayScene::kName);
    Step(kFrame);
    ASSERT_TRUE(sceneManager().lastBuildError().empty());
    gm = GameManager::instance(engine).Get();
    ASSERT_NE(gm, nullptr);
    ui = dynamic_cast<UIManager*>(gm->uiManager.Get());
    ASSERT_NE(ui, nullptr);
    controls = gm->controls.Get();
    ASSERT_NE(controls, nullptr);
    for (int i = 0; i < 600 && !gm->isGameStarted; ++i) Step(kFrame);
    ASSERT_TRUE(gm->isGameStarted);
    vehicle = gm->Car()->GetComponent<cs::VehicleController>();
    ASSERT_NE(vehicle, nullptr);
  }
  glm::vec2 CentreOf(const std::string& name) {
    cs::GameObject* go = Find(name);
    EXPECT_NE(go, nullptr) << name;
    return go ? go->GetComponent<cs::RectTransform>()->screenRect().center() : glm::vec2(0.0f);
  }
  bool Paused() const { return ui->pausePanel->activeSelf() && time().timeScale() == 0.0f; }

  std::unique_ptr<cs::PrefStore> store_;
  cs::Input& input;
  GameManager* gm = nullptr;
  UIManager* ui = nullptr;
  CarControls* controls = nullptr;
  cs::VehicleController* vehicle = nullptr;
};

TEST_F(PlayerInputTest, HoldingTheUpKeyDrivesAndDrainsFuelUntilReleased) {
  Play();
  const float fuel = gm->fuelValue;
  input.SetKey(Key::Up, true);
  StepFrames(60);
  EXPECT_FLOAT_EQ(vehicle->throttle, 1.0f);
  EXPECT_TRUE(controls->gasHeld);
  EXPECT_LT(gm->fuelValue, fuel);
  EXPECT_GT(vehicle->currentSpeed(), 5.0f);
  input.SetKey(Key::Up, false);
  Step(kFrame);
  EXPECT_FLOAT_EQ(vehicle->throttle, 0.0f);
  EXPECT_FALSE(controls->gasHeld);
}

// The key pressed before a frame drives the car in that frame's physics
// step, and the release stops the drive in the next frame's step.
TEST_F(PlayerInputTest, AKeyReadInAFrameReachesThatFramesPhysicsStep) {
  Play();
  auto drive = [&] {
    float force = 0.0f;
    for (int i = 0; i < cs::VehicleController::kWheelCount; ++i)
      force += std::abs(vehicle->WheelDriveForce(i));
    return force;
  };
  ASSERT_EQ(drive(), 0.0f);
  input.SetKey(Key::Up, true);
  Step(kFrame);  // one frame of exactly one physics step
  EXPECT_FLOAT_EQ(vehicle->throttle, 1.0f);
  EXPECT_GT(drive(), 0.0f) << "this frame's step used this frame's key";
  StepFrames(10);
  input.SetKey(Key::Up, false);
  Step(kFrame);
  EXPECT_EQ(drive(), 0.0f) << "and the release the next one";
}

TEST_F(PlayerInputTest, TheDownKeyBrakesThenReversesWithoutPressingTheRacePedal) {
  Play();
  input.SetKey(Key::Down, true);
  StepFrames(60);
  EXPECT_FLOAT_EQ(vehicle->throttle, -1.0f);
  EXPECT_FALSE(controls->gasHeld);
  EXPECT_LT(vehicle->currentSpeed(), -1.0f);
}

TEST_F(PlayerInputTest, TheOnScreenAcceleratorPressesAndReleasesTheRacePedal) {
  Play();
  auto& events = cs::EventSystem::Ensure(engine);
  const glm::vec2 pedal = CentreOf("AcceleratorButton");
  events.PointerDown(pedal, 0);
  EXPECT_TRUE(controls->gasHeld) << "the press itself calls the pedal";
  Step(kFrame);
  EXPECT_FLOAT_EQ(vehicle->throttle, 1.0f);
  events.PointerUp(pedal, 0);
  EXPECT_FALSE(controls->gasHeld);
  Step(kFrame);
  EXPECT_FLOAT_EQ(vehicle->throttle, 0.0f);
}

TEST_F(PlayerInputTest, EscPausesAndResumes) {
  Play();
  input.SetKey(Key::Pause, true);
  Step(kFrame);
  EXPECT_TRUE(Paused());
  input.SetKey(Key::Pause, false);
  Step(kFrame);
  EXPECT_TRUE(Paused()) << "releasing the key changes nothing";
  input.SetKey(Key::Pause, true);
  Step(kFrame);
  EXPECT_FALSE(ui->pausePanel->activeSelf());
  EXPECT_EQ(time().timeScale(), 1.0f);
}

TEST_F(PlayerInputTest, LosingTheWindowFocusPausesAndLetsGoOfTheKeys) {
  Play();
  input.SetKey(Key::Up, true);
  Step(kFrame);
  input.NoteFocusLost();
  Step(kFrame);
  EXPECT_TRUE(Paused());
  EXPECT_FALSE(input.Held(Key::Up));
  EXPECT_FALSE(controls->gasHeld);
}

// A pause the player did not ask for shows no ad; the player's own does.
TEST_F(PlayerInputTest, LosingTheFocusPausesWithoutTheAdThatEscBrings) {
  events().SetRecording(true);
  cs::SimulatedAdNetwork::Settings s;
  s.latencySeconds = 0.5f;
  cs::SimulatedAdNetwork::Install(engine, s);
  AdsManager::CreateIn(activeScene())->runStartupPrompts = false;
  Step(kFrame);
  StepSeconds(3.5);  // every ad loaded
  Play();
  auto pauses = [&](bool shown) {
    int n = 0;
    for (auto& e : events().recorded())
      if (e.type == "ad_placement" && std::get<std::string>(*e.Get("placement")) == "OnGamePause")
        n += std::get<bool>(*e.Get("shown")) == shown;
    return n;
  };
  input.NoteFocusLost();
  Step(kFrame);
  ASSERT_TRUE(Paused());
  EXPECT_EQ(pauses(true) + pauses(false), 0) << "no placement at all";
  ASSERT_FALSE(events().recorded().empty());
  EXPECT_EQ(events().recorded().back().type, "pause");
  EXPECT_EQ(std::get<std::string>(*events().recorded().back().Get("reason")), "focus_lost");
  ui->ResumeGame();
  Step(kFrame);
  input.SetKey(Key::Pause, true);
  Step(kFrame);
  ASSERT_TRUE(Paused());
  EXPECT_EQ(pauses(true), 1) << "Esc is the player's pause, with its ad";
}

// Under the built-in driver a lost focus pauses too, without an ad, and the
// driver presses RESUME two seconds later.
TEST_F(PlayerInputTest, UnderTheBuiltInDriverALostFocusPausesAndTheDriverResumes) {
  RunOptions::Of(engine).autoplay = RunOptions::Autoplay::Drive;
  Play();
  events().SetRecording(true);
  StepSeconds(1.0);
  input.NoteFocusLost();
  Step(kFrame);
  ASSERT_TRUE(Paused());
  StepSeconds(1.8);
  EXPECT_TRUE(Paused());
  StepSeconds(0.4);
  EXPECT_FALSE(Paused());
  for (auto& e : events().recorded()) EXPECT_NE(e.type, "ad_placement");
  RunOptions::Of(engine).autoplay = RunOptions::Autoplay::Off;
}

TEST_F(PlayerInputTest, EnterInThePausePanelPressesResume) {
  Play();
  ui->PauseGame();
  cs::UiFocus& focus = cs::UiFocus::Of(engine);
  focus.Refresh();
  ASSERT_NE(focus.focused(), nullptr);
  EXPECT_EQ(focus.focused()->gameObject().name, "ResumeButton");
  EXPECT_TRUE(focus.Submit());
  EXPECT_FALSE(ui->pausePanel->activeSelf());
}

struct ModeCase {
  const char* mode;
  bool steeringButtonsShown;
};

class SteeringModeTest : public PlayerInputTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(SteeringModeTest, StoredModeDecidesTheSteeringButtons) {
  Constants::SetVehicleControl(prefs(), GetParam().mode);
  Play();
  for (const auto& button : {ui->steerLeft, ui->steerRight}) {
    ASSERT_TRUE(button);
    EXPECT_EQ(button->gameObject().activeInHierarchy(), GetParam().steeringButtonsShown);
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, SteeringModeTest,
                         ::testing::Values(ModeCase{"buttons", true}, ModeCase{"tilt", false}));

TEST_F(PlayerInputTest, InButtonsModeTheRightButtonSteersRight) {
  Constants::SetVehicleControl(prefs(), "buttons");
  Play();
  auto& events = cs::EventSystem::Ensure(engine);
  events.PointerDown(CentreOf("RightButton"), 1);
  StepFrames(20);
  EXPECT_FLOAT_EQ(vehicle->steer, 1.0f);
  events.PointerUp(CentreOf("RightButton"), 1);
  StepFrames(20);
  EXPECT_FLOAT_EQ(vehicle->steer, 0.0f);
}

TEST_F(PlayerInputTest, InTiltModeAPointerSteersByHowFarItMovedFromWhereItsPressBegan) {
  Constants::SetVehicleControl(prefs(), "tilt");
  Play();
  auto* player = FindObjectOfType<PlayerInput>();
  input.screenSize = {1280, 720};
  // A press well left of the middle drives but does not swerve.
  input.viewPointer = glm::vec2(1280 * 0.2f, 360);
  StepFrames(20);
  EXPECT_FLOAT_EQ(vehicle->throttle, 1.0f);
  EXPECT_TRUE(controls->gasHeld);
  EXPECT_FLOAT_EQ(vehicle->steer, 0.0f);
  // Inside the dead zone nothing steers.
  input.viewPointer = glm::vec2(1280 * 0.2f + 1280 * 0.02f, 360);
  StepFrames(20);
  EXPECT_FLOAT_EQ(vehicle->steer, 0.0f);
  // A quarter of the screen to the right of the press: full lock for the speed.
  input.viewPointer = glm::vec2(1280 * 0.45f, 360);
  StepFrames(60);
  EXPECT_NEAR(vehicle->steer, player->SteerAt(vehicle->currentSpeed(), 1.0f, vehicle->settings),
              0.03f);
  // Let go, press again somewhere else: the new press is the new centre.
  input.viewPointer.reset();
  StepFrames(1);
  input.viewPointer = glm::vec2(1280 * 0.8f, 360);
  StepFrames(60);
  EXPECT_FLOAT_EQ(vehicle->steer, 0.0f);
}

TEST_F(PlayerInputTest,
       TheTurnRateGrowsWithSpeedUpToALimitAndTheWheelsComeBackSoonerThanTheyTurnIn) {
  Constants::SetVehicleControl(prefs(), "buttons");
  Play();
  auto* player = FindObjectOfType<PlayerInput>();
  const cs::VehicleTuning& car = vehicle->settings;
  // Full lock at a crawl; at speed less of it, for a turn rate that grows.
  EXPECT_FLOAT_EQ(player->SteerAt(0.0f, 1.0f, car), 1.0f);
  EXPECT_FLOAT_EQ(player->SteerAt(0.0f, -1.0f, car), -1.0f);
  EXPECT_GT(player->SteerAt(20.0f, 1.0f, car), player->SteerAt(60.0f, 1.0f, car));
  float before = 0.0f;
  for (float kmh : {5.0f, 20.0f, 40.0f, 60.0f, 90.0f, 120.0f}) {
    const float rate = player->TurnRateAt(kmh, car);
    if (kmh <= 60.0f)
      EXPECT_GT(rate, before) << kmh << " km/h";
    else
      EXPECT_GE(rate, before) << kmh << " km/h";
    EXPECT_LE(rate, player->maxTurnRate) << kmh << " km/h";
    before = rate;
  }
  EXPECT_FLOAT_EQ(player->TurnRateAt(1000.0f, car), player->maxTurnRate);
  // At speed the command builds up over a few steps, and comes back sooner.
  input.SetKey(Key::Up, true);
  StepFrames(360);
  ASSERT_GT(vehicle->currentSpeed(), 40.0f);
  input.SetKey(Key::Right, true);
  int turnIn = 0;
  while (player->steerCommand() < 1.0f && turnIn < 120) {
    StepFrames(1);
    ++turnIn;
  }
  EXPECT_GT(turnIn, 10) << "a tap is not a full turn";
  EXPECT_LT(vehicle->steer, 0.8f);
  input.SetKey(Key::Right, false);
  int back = 0;
  while (vehicle->steer > 0.0f && back < 120) {
    StepFrames(1);
    ++back;
  }
  EXPECT_FLOAT_EQ(vehicle->steer, 0.0f);
  EXPECT_LT(back, turnIn);
}

// The course switched off: open ground under the car, so a long hold turns
// freely.
class OpenGroundTest : public PlayerInputTest {
 protected:
  void Play() {
    PlayerInputTest::Play();
    gm->currlevel->gameObject().SetActive(false);
    gm->currentTime = 1000.0f;
  }
  float Heading() const {
    const glm::vec3 f = gm->Car()->transform().forward();
    return glm::degrees(std::atan2(f.x, f.z));
  }
  // Frames with the up arrow holding `kmh`.
  void Cruise(float kmh, double seconds, double dt = kFrame) {
    for (int i = 0; i < static_cast<int>(seconds / dt + 0.5); ++i) {
      input.SetKey(Key::Up, vehicle->currentSpeed() < kmh);
      Step(dt);
    }
  }
  // Heading change, degrees, of holding the right arrow for `hold` seconds
  // at 40 km/h, until the car runs straight again.
  float RightArrowTurn(double hold) {
    Cruise(40.0f, 5.0);
    const float start = Heading();
    input.SetKey(Key::Right, true);
    Cruise(40.0f, hold);
    input.SetKey(Key::Right, false);
    Cruise(40.0f, 1.5);
    return Heading() - start;
  }
};

struct TurnCase {
  double hold;        // seconds the right arrow is held
  float least, most;  // degrees the car turns
};

class KeyTurnTest : public OpenGroundTest, public ::testing::WithParamInterface<TurnCase> {};

// A tap corrects the line a little; a hold turns the car through a bend.
TEST_P(KeyTurnTest, TheCarTurnsByHowLongTheArrowIsHeld) {
  Play();
  const float turned = RightArrowTurn(GetParam().hold);
  EXPECT_GE(turned, GetParam().least) << GetParam().hold << " s held";
  EXPECT_LE(turned, GetParam().most) << GetParam().hold << " s held";
}

INSTANTIATE_TEST_SUITE_P(Holds, KeyTurnTest,
                         ::testing::Values(TurnCase{0.1, 0.3f, 2.5f}, TurnCase{0.3, 4.0f, 12.0f},
                                           TurnCase{1.0, 30.0f, 55.0f}));

// The steering follows the physics steps, not the frames: the same key
// timeline drives the same path at 30, 60 and 120 frames a second.
TEST_F(OpenGroundTest, TheSameKeysGiveTheSamePathAtAnyFrameRate) {
  auto drive = [&](double dt) {
    Play();
    // Keys change on the 30 Hz grid, which every frame rate here meets.
    auto hold = [&](Key key, double seconds) {
      input.SetKey(key, true);
      StepSeconds(seconds, dt);
      input.SetKey(key, false);
    };
    input.SetKey(Key::Up, true);
    StepSeconds(2.0, dt);
    hold(Key::Right, 0.3);
    StepSeconds(0.5, dt);
    hold(Key::Left, 0.8);
    input.SetKey(Key::Up, false);
    StepSeconds(1.0, dt);
    return gm->Car()->transform().position();
  };
  const glm::vec3 at60 = drive(1.0 / 60.0);
  for (double dt : {1.0 / 30.0, 1.0 / 120.0}) {
    const glm::vec3 other = drive(dt);
    EXPECT_LT(glm::distance(at60, other), 0.05f) << 1.0 / dt << " frames a second";
  }
  EXPECT_GT(std::abs(at60.x), 1.0f) << "the keys turned the car";
}

TEST_F(PlayerInputTest, InButtonsModeGasLatchesWhileTheMouseMovesToASteeringButton) {
  Constants::SetVehicleControl(prefs(), "buttons");
  Play();
  auto& events = cs::EventSystem::Ensure(engine);
  events.PointerDown(CentreOf("AcceleratorButton"), 1);
  StepFrames(30);
  events.PointerUp(CentreOf("AcceleratorButton"), 1);
  StepFrames(10);  // the pointer on its way
  events.PointerDown(CentreOf("RightButton"), 1);
  StepFrames(20);
  EXPECT_FLOAT_EQ(vehicle->throttle, 1.0f) << "GAS stays down while the arrow is held";
  EXPECT_TRUE(controls->gasHeld);
  EXPECT_GT(vehicle->steer, 0.0f);
  events.PointerUp(CentreOf("RightButton"), 1);
  StepFrames(2);
  EXPECT_FLOAT_EQ(vehicle->throttle, 0.0f) << "letting go of the arrow lets go of GAS";
  // A steering press long after the pedal does not latch it.
  StepFrames(60);
  events.PointerDown(CentreOf("LeftButton"), 1);
  StepFrames(5);
  EXPECT_FLOAT_EQ(vehicle->throttle, 0.0f);
  events.PointerUp(CentreOf("LeftButton"), 1);
}

// An arrow key shows its on-screen control held, as a finger on it would;
// the control is at rest again once neither the key nor a pointer holds it.
TEST_F(PlayerInputTest, TheArrowKeysPressTheirOnScreenControlsDown) {
  Constants::SetVehicleControl(prefs(), "buttons");
  Play();
  struct Control {
    const char* name;
    Key key;
  } onScreen[] = {{"AcceleratorButton", Key::Up},
                  {"BrakeButton", Key::Down},
                  {"LeftButton", Key::Left},
                  {"RightButton", Key::Right}};
  for (const Control& c : onScreen) {
    SCOPED_TRACE(c.name);
    cs::GameObject* go = Find(c.name);
    ASSERT_NE(go, nullptr);
    auto* look = go->GetComponent<cs::Image>();
    const glm::vec4 rest = look->color;
    input.SetKey(c.key, true);
    StepFrames(2);
    EXPECT_FLOAT_EQ(go->transform().localScale().x, 0.92f);
    EXPECT_FLOAT_EQ(look->color.a, 1.0f);
    // A pointer on it too: letting go of the key leaves it held.
    auto& events = cs::EventSystem::Ensure(engine);
    events.PointerDown(CentreOf(c.name), 1);
    input.SetKey(c.key, false);
    StepFrames(2);
    EXPECT_FLOAT_EQ(go->transform().localScale().x, 0.92f);
    events.PointerUp(CentreOf(c.name), 1);
    StepFrames(2);
    EXPECT_FLOAT_EQ(go->transform().localScale().x, 1.0f);
    EXPECT_EQ(look->color, rest);
  }
}

// Level 5 (two bends, a barrier row, the car park) can be finished with the
// arrow keys alone: a driver that only presses and releases keys, aiming at
// the level's route points, parks in the bay.
TEST_F(PlayerInputTest, LevelFiveCanBeDrivenIntoTheBayWithTheArrowKeysAlone) {
  prefs().SetInt("SelectedLevel", 5);
  Play();
  const auto* route = FindObjectOfType<DriveRoute>();
  ASSERT_NE(route, nullptr);
  const std::vector<DriveWaypoint>& points = route->waypoints;
  cs::GameObject* car = gm->Car();
  std::size_t next = 0;
  for (int frame = 0; frame < 60 * 80 && !gm->isGameComplete && !gm->isGameOver; ++frame) {
    glm::vec3 pos = car->transform().position();
    auto flat = [](glm::vec3 v) { return glm::vec3(v.x, 0.0f, v.z); };
    while (next + 1 < points.size() && glm::length(flat(points[next].position - pos)) < 6.0f)
      ++next;
    const glm::vec3 to = flat(points[next].position - pos);
    glm::vec3 forward = flat(car->transform().forward());
    forward = glm::length(forward) > 1e-4f ? glm::normalize(forward) : glm::vec3(0, 0, 1);
    const glm::vec3 dir = glm::length(to) > 1e-4f ? glm::normalize(to) : forward;
    const float angle = std::atan2(glm::cross(forward, dir).y, glm::dot(forward, dir));
    const bool last = next + 1 == points.size();
    const float speed = vehicle->currentSpeed();
    float want = std::min(points[next].speedKmh, 45.0f);
    if (last) want = std::min(12.0f, glm::length(to) * 2.0f);
    input.SetKey(Key::Right, angle > 0.04f);
    input.SetKey(Key::Left, angle < -0.04f);
    input.SetKey(Key::Up, speed < want - 1.0f);
    input.SetKey(Key::Down,
                 speed > want + 4.0f || (last && glm::length(to) < 1.0f && speed > 0.5f));
    StepFrames(1);
  }
  EXPECT_TRUE(gm->isGameComplete) << "the car ended at " << car->transform().position().x << ", "
                                  << car->transform().position().z;
}

}  // namespace
}  // namespace curbside
