// A level played with the gameplay module alone: this program links no HUD.
// The level manager talks to a fake LevelHud that notes what it is asked,
// and the player's controls are the CarControls on the manager's object. A
// small physics scene built in code: a ground, a straight level with its
// route and finish, one car.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Constants.h"
#include "core/PrefKeys.h"
#include "gameplay/AutoDriver.h"
#include "gameplay/CarControls.h"
#include "gameplay/DriveRoute.h"
#include "gameplay/GameManager.h"
#include "gameplay/Level.h"
#include "gameplay/LevelHud.h"
#include "gameplay/PlayerController.h"
#include "gameplay/PlayerInput.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/VehicleController.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PrefStore.h"
#include "support/EngineFixture.h"

namespace curbside {
namespace {

// Notes every request that changes what a player would see, in order, and
// the latest read-outs. Its buttons only note that they were pressed.
class FakeHud : public LevelHud {
 public:
  std::vector<std::string> asked;
  float fuelShown = -1.0f;
  float tankShown = -1.0f;
  bool clearShown = false;
  bool gameOverShown = false;
  // The held look the keys asked for: gas, brake, left, right.
  std::vector<bool> keysShown;
  std::vector<std::string> messages;

  void DisplayElapsedTime(float, float) override {}
  void DisplayFuelLimits(float val, float total) override {
    fuelShown = val;
    tankShown = total;
  }
  void DisplayProgress(float) override {}
  void DisplayHighScoreText(int) override {}
  cs::Routine DisplayText(std::string msg) override {
    messages.push_back(msg);
    co_return;
  }
  cs::Routine ShowRandomMotivationMessage() override { co_return; }
  cs::Routine ShowBossModeText() override { co_return; }
  void TurnOffButtons() override { asked.push_back("TurnOffButtons"); }
  void ShowSteeringButtons(bool shown) override {
    asked.push_back(shown ? "ShowSteeringButtons" : "HideSteeringButtons");
  }
  void ShowKeysHeld(bool gas, bool brake, bool left, bool right) override {
    keysShown = {gas, brake, left, right};
  }
  bool PauseShown() const override { return false; }
  bool RecommendationShown() const override { return false; }
  void PauseGame() override { asked.push_back("PauseGame"); }
  void PauseUnasked() override { asked.push_back("PauseUnasked"); }
  void ResumeGame() override { asked.push_back("ResumeGame"); }
  void ContinueBtn() override { asked.push_back("ContinueBtn"); }
  void RewardUserOnLevelComplete() override { asked.push_back("RewardUserOnLevelComplete"); }
  void HideControls() override { asked.push_back("HideControls"); }
  void ShowLevelClearPanel() override {
    asked.push_back("ShowLevelClearPanel");
    clearShown = true;
  }
  cs::Routine EnableLevelCompleteStars() override {
    asked.push_back("EnableLevelCompleteStars");
    co_return;
  }
  void ShowGameOverPanel() override {
    asked.push_back("ShowGameOverPanel");
    gameOverShown = true;
  }
  void ShowFinalHighScore(int) override { asked.push_back("ShowFinalHighScore"); }
  void ActivateRewardedVideoMechanism() override {
    asked.push_back("ActivateRewardedVideoMechanism");
  }
  bool StarsCounted() const override { return true; }
  bool LevelClearShown() const override { return clearShown; }
  bool GameOverSettled() const override { return gameOverShown; }
  bool RespawnOffered() const override { return false; }
  void PressRespawn() override { asked.push_back("PressRespawn"); }
  void NextButtonPressed() override { asked.push_back("NextButtonPressed"); }
  void RestartGame() override { asked.push_back("RestartGame"); }
  void MainMenuButton() override { asked.push_back("MainMenuButton"); }
};

class LevelWithoutHudTest : public testing::EngineFixture {
 protected:
  static constexpr float kTank = 1000.0f;
  static constexpr float kFinishZ = 70.0f;  // metres ahead of the start

  // Who works the car's controls.
  enum class Hands { Nobody, Player, Driver };

  LevelWithoutHudTest() : input(cs::Input::Ensure(engine)) {
    prefs().Install(store_.get());
    prefs().SetInt(prefkeys::kSelectedLevel, 1);
    prefs().SetInt(prefkeys::kSelectedVehicle, 0);
  }
  ~LevelWithoutHudTest() override { prefs().Install(nullptr); }

  // The scene, with the player's input component, the built-in driver or
  // neither; then the level runs as the HUD's countdown would leave it.
  void Build(Hands hands) {
    BeginConstruction();
    cs::PhysicsWorld::Of(engine);
    auto* ground = CreateGameObject("Ground");
    ground->transform().SetPosition({0.0f, -0.5f, 0.0f});
    ground->AddComponent<cs::BoxCollider>()->SetSize({400.0f, 1.0f, 400.0f});

    hud = CreateGameObject("FakeHud")->AddComponent<FakeHud>();

    auto* level = CreateGameObject("Level1");
    level->SetActive(false);
    auto* l = level->AddComponent<Level>();
    l->time = 100.0f;
    l->coinReward = 700;
    auto* start = CreateGameObject("Start", &level->transform());
    start->transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    l->vehiclePos = start;
    auto* finish = CreateGameObject("Finish", &level->transform());
    finish->tag = "FinalDestination";
    finish->transform().SetLocalPosition({0.0f, 1.5f, kFinishZ});
    auto* gate = finish->AddComponent<cs::BoxCollider>();
    gate->SetSize({30.0f, 3.0f, 2.0f});
    gate->SetTrigger(true);
    l->endingPos = finish;
    auto* route = level->AddComponent<DriveRoute>();
    for (float z : {25.0f, 50.0f, 100.0f}) route->waypoints.push_back({{0.0f, 0.0f, z}, 40.0f});

    car = CreateGameObject("Car");
    car->SetActive(false);
    car->tag = "Player";
    car->AddComponent<cs::Rigidbody>()->SetMass(cs::VehicleTuning{}.mass);
    car->AddComponent<cs::BoxCollider>()->SetSize(cs::VehicleTuning{}.bodySize);
    car->AddComponent<cs::VehicleController>();
    car->AddComponent<PlayerController>()->fuelRange = kTank;

    auto* managerObject = CreateGameObject("GameManager");
    auto* m = managerObject->AddComponent<GameManager>();
    m->uiManager = hud;
    controls = managerObject->AddComponent<CarControls>();
    m->controls = controls;
    m->LevelList.emplace_back(level);
    m->CarsList.emplace_back(car);

    if (hands == Hands::Driver)
      CreateGameObject("AutoDriver")->AddComponent<AutoDriver>()->quitWhenLevelEnds = false;
    if (hands == Hands::Player)
      CreateGameObject("PlayerInput")->AddComponent<PlayerInput>()->ui = hud;
    EndConstruction();
    gm = GameManager::instance(engine).Get();
    ASSERT_NE(gm, nullptr);
    StepFrames(30);  // the car settles on the ground
    gm->isGameStarted = true;
  }

  cs::VehicleController& Vehicle() const { return *car->GetComponent<cs::VehicleController>(); }

  cs::Input& input;
  FakeHud* hud = nullptr;
  CarControls* controls = nullptr;
  GameManager* gm = nullptr;
  cs::GameObject* car = nullptr;

 private:
  std::unique_ptr<cs::PrefStore> store_ = cs::PrefStore::OpenInMemory();
};

// Fuel drains by fuelValToDecrement in every running frame the controls'
// accelerator is held, and only then; the HUD is shown each figure.
TEST_F(LevelWithoutHudTest, FuelDrainsEveryFrameTheControlsHoldTheAccelerator) {
  Build(Hands::Nobody);
  ASSERT_FLOAT_EQ(gm->fuelValue, kTank);
  controls->gasHeld = true;
  StepFrames(50);
  EXPECT_NEAR(gm->fuelValue, kTank - 50 * gm->fuelValToDecrement, 1e-2);
  const float held = gm->fuelValue;
  controls->gasHeld = false;
  StepFrames(50);
  EXPECT_FLOAT_EQ(gm->fuelValue, held);
  EXPECT_FLOAT_EQ(hud->fuelShown, held);
  EXPECT_FLOAT_EQ(hud->tankShown, kTank);
}

// The on-screen buttons held in the controls (as the HUD writes them) drive
// the car through PlayerInput, and GAS holds the accelerator the fuel gauge
// counts; PlayerInput asks the HUD for the steering buttons of the stored
// mode and for the held look of the keys.
TEST_F(LevelWithoutHudTest, TheButtonsHeldInTheControlsDriveTheCarAndDrainFuel) {
  Constants::SetVehicleControl(prefs(), "buttons");
  Build(Hands::Player);
  EXPECT_EQ(hud->asked, (std::vector<std::string>{"ShowSteeringButtons"}));
  const float startZ = car->transform().position().z;
  controls->gasButton = true;
  StepFrames(120);
  EXPECT_FLOAT_EQ(Vehicle().throttle, 1.0f);
  EXPECT_TRUE(controls->gasHeld);
  EXPECT_LT(gm->fuelValue, kTank);
  EXPECT_GT(car->transform().position().z - startZ, 3.0f);
  controls->rightButton = true;
  StepFrames(30);
  EXPECT_GT(Vehicle().steer, 0.0f);
  controls->gasButton = false;
  controls->rightButton = false;
  controls->brakeButton = true;
  input.SetKey(cs::Input::Key::Left, true);
  Step(kFrame);
  EXPECT_LT(Vehicle().throttle, 0.0f) << "the brake alone";
  EXPECT_FALSE(controls->gasHeld);
  EXPECT_EQ(hud->keysShown, (std::vector<bool>{false, false, true, false}));
}

// The built-in driver follows the route to the finish, holding the
// controls' accelerator while it gives power; the level manager then asks
// its HUD for the level-complete screen, and the driver presses Next there.
TEST_F(LevelWithoutHudTest, TheBuiltInDriverFinishesTheLevelOnAFakeHud) {
  Build(Hands::Driver);
  const float startZ = car->transform().position().z;
  bool gasSeen = false;
  for (int i = 0; i < 60 * 60 && !gm->isGameComplete; ++i) {
    Step(kFrame);
    gasSeen = gasSeen || controls->gasHeld;
  }
  ASSERT_TRUE(gm->isGameComplete) << "the car ended at z " << car->transform().position().z;
  EXPECT_GT(car->transform().position().z - startZ, kFinishZ - 5.0f);
  EXPECT_TRUE(gasSeen);
  EXPECT_LT(gm->fuelValue, kTank);
  StepSeconds(8.0);
  EXPECT_FALSE(controls->gasHeld) << "the driver lets go once the level is over";
  EXPECT_EQ(hud->asked, (std::vector<std::string>{"RewardUserOnLevelComplete", "HideControls",
                                                  "ShowLevelClearPanel", "EnableLevelCompleteStars",
                                                  "NextButtonPressed"}));
}

// Running dry fails the level: the HUD shows why, then the failed panel
// with its respawn offer.
TEST_F(LevelWithoutHudTest, AnEmptyTankAsksTheHudForTheFailedScreen) {
  Build(Hands::Nobody);
  gm->fuelValue = 2.0f * gm->fuelValToDecrement;
  controls->gasHeld = true;
  StepFrames(5);
  EXPECT_TRUE(gm->isGameOver);
  EXPECT_EQ(hud->messages, (std::vector<std::string>{"You Ran Out Of Fuel"}));
  StepSeconds(3.0);
  EXPECT_EQ(hud->asked, (std::vector<std::string>{"HideControls", "ShowGameOverPanel",
                                                  "ActivateRewardedVideoMechanism"}));
}

}  // namespace
}  // namespace curbside
