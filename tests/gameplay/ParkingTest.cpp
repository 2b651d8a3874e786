// The parking bay against real trigger reports: a car built by
// curbside::CarBuilder stands on the ground of a small physics scene and is put
// into, half into or out of a bay trigger. Sounds go to the recording audio
// backend. The last tests add a game manager and check that parking
// completes the level.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "audio/SoundController.h"
#include "core/Constants.h"
#include "gameplay/GameManager.h"
#include "gameplay/Level.h"
#include "gameplay/Parking.h"
#include "gameplay/PlayerController.h"
#include "hud/UIManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/mesh/MeshRenderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PrefStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/CarBuilder.h"
#include "support/EngineFixture.h"

namespace curbside {
namespace {

using Kind = cs::NullAudioBackend::RecordKind;

// Counts the stay reports the bay's object hears in one physics step.
class StayCounter : public cs::Component {
 public:
  int total = 0;
  void OnTriggerStay(cs::Collider& /*other*/) override { ++total; }
};

// Where the car's root goes. Inside: all four wheels and the body in the
// 4 x 7 m bay. ThreeWheels: turned 45 degrees at the bay's +X side, so the
// front right wheel sticks out past the side while the other three stay in.
// Outside: well clear of the bay.
struct Pose {
  glm::vec3 pos;
  float yaw;
};
constexpr Pose kInside{{0.0f, 0.5f, 0.0f}, 0.0f};
constexpr Pose kThreeWheels{{1.2f, 0.5f, 0.0f}, 45.0f};
constexpr Pose kOutside{{0.0f, 0.5f, -20.0f}, 0.0f};

class ParkingTest : public testing::EngineFixture {
 protected:
  ParkingTest() {
    prefs().Install(store_.get());
    prefs().SetInt("CarRecommended", 1);
    recorder = &dynamic_cast<cs::NullAudioBackend&>(
        cs::AudioSystem::Install(engine, std::make_unique<cs::NullAudioBackend>()).backend());
  }
  ~ParkingTest() override { prefs().Install(nullptr); }

  // The scene: ground, the HUD's level-clear panel and the bay's timer, the
  // bay, the car outside it; with a sound controller and, optionally, a game
  // manager playing the level that holds the bay.
  void Build(bool withSound, bool withManager) {
    BeginConstruction();
    cs::PhysicsWorld::Of(engine);
    if (withSound) SoundController::CreateIn(activeScene());
    auto* ground = CreateGameObject("Ground");
    ground->transform().SetPosition({0.0f, -0.5f, 0.0f});
    ground->AddComponent<cs::BoxCollider>()->SetSize({200.0f, 1.0f, 200.0f});

    auto* hud = CreateGameObject("HUD");
    ui = hud->AddComponent<UIManager>();
    ui->BtnsPanel = CreateGameObject("BtnsPanel", &hud->transform());
    ui->levelClearPanel = CreateGameObject("LevelClearPanel", &hud->transform());
    ui->levelClearPanel->SetActive(false);
    ui->gameOverPanel = CreateGameObject("GameOverPanel", &hud->transform());
    ui->gameOverPanel->SetActive(false);
    timerPanel = CreateGameObject("ParkingTimerPanel", &hud->transform());
    timer = CreateGameObject("ParkingTimer", &timerPanel->transform())->AddComponent<cs::Image>();
    timer->SetFillAmount(0.0f);
    timer->SetEnabled(false);
    timerPanel->SetActive(false);

    auto* level = CreateGameObject("Level1");
    auto* l = level->AddComponent<Level>();
    l->coinReward = 700;
    l->time = 100.0f;
    auto* start = CreateGameObject("Start", &level->transform());
    start->transform().SetLocalPosition(kOutside.pos);
    auto* end = CreateGameObject("End", &level->transform());
    l->vehiclePos = start;
    l->endingPos = end;

    bay = CreateGameObject("Bay", &level->transform());
    bay->transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    auto* volume = bay->AddComponent<cs::BoxCollider>();
    volume->SetSize({4.0f, 2.0f, 7.0f});
    volume->SetTrigger(true);
    stays = bay->AddComponent<StayCounter>();
    parking = bay->AddComponent<Parking>();
    parking->rend = bay->AddComponent<cs::MeshRenderer>();
    for (const char* look : {"Idle", "Touched", "Timing", "Parked"})
      parking->mat.push_back(cs::Material{look, glm::vec4(1.0f), 0.0f, false});
    parking->rend->material = parking->mat[0];
    parking->timerImg = timer;

    car = &curbside::CarBuilder::Create(activeScene(), cs::VehicleTuning{}, "Car");
    car->AddComponent<PlayerController>();
    if (withManager) {
      level->SetActive(false);
      car->SetActive(false);
      auto* m = CreateGameObject("GameManager")->AddComponent<GameManager>();
      m->uiManager = ui;
      m->LevelList.emplace_back(level);
      m->CarsList.emplace_back(car);
      prefs().SetInt("SelectedLevel", 1);
      prefs().SetInt("SelectedVehicle_", 0);
    }
    EndConstruction();
    gm = withManager ? GameManager::instance(engine).Get() : nullptr;
    Put(kOutside);
    StepFrames(2);
  }

  void Put(const Pose& pose) {
    car->transform().SetPosition(pose.pos);
    car->transform().SetEulerAngles({0.0f, pose.yaw, 0.0f});
    auto* body = car->GetComponent<cs::Rigidbody>();
    body->SetVelocity(glm::vec3(0.0f));
    body->SetAngularVelocity(glm::vec3(0.0f));
  }

  // One frame of exactly one physics step.
  void Step() { EngineFixture::Step(1.0 / 60.0); }

  std::string Look() const { return parking->rend->material.name; }
  int Wheels() const {
    return parking->Wheel_FL + parking->Wheel_FR + parking->Wheel_BL + parking->Wheel_BR;
  }
  std::size_t Cues(const char* clip) const { return recorder->Count(Kind::OneShot, clip); }
  std::size_t Jingles() const { return recorder->Count(Kind::Play, "level_complete"); }

  cs::NullAudioBackend* recorder = nullptr;
  UIManager* ui = nullptr;
  GameManager* gm = nullptr;
  cs::GameObject* timerPanel = nullptr;
  cs::Image* timer = nullptr;
  cs::GameObject* bay = nullptr;
  StayCounter* stays = nullptr;
  Parking* parking = nullptr;
  cs::GameObject* car = nullptr;

 private:
  std::unique_ptr<cs::PrefStore> store_ = cs::PrefStore::OpenInMemory();
};

TEST_F(ParkingTest, TheWholeCarReportsFiveCollidersAStepAndFillsTheTimerOn334thReport) {
  Build(true, false);
  Put(kInside);
  Step();  // the step of entry: five enters, no stay yet
  ASSERT_EQ(Wheels(), 4);
  EXPECT_EQ(Look(), "Touched");
  EXPECT_EQ(stays->total, 0);

  // Body and four wheels: five stay reports each step, each adding 0.003.
  for (int step = 1; step <= 66; ++step) {
    Step();
    ASSERT_EQ(stays->total, 5 * step) << "step " << step;
  }
  EXPECT_NEAR(timer->fillAmount(), 330 * Parking::kFillPerReport, 1e-4f);
  EXPECT_EQ(Look(), "Timing");
  EXPECT_TRUE(timerPanel->activeSelf());
  EXPECT_TRUE(timer->enabled());
  EXPECT_EQ(Cues("right_parking"), 0u);

  Step();  // reports 331 to 335: the 334th fills the timer
  EXPECT_EQ(timer->fillAmount(), 1.0f);
  EXPECT_EQ(Look(), "Parked");
  EXPECT_EQ(timer->color, glm::vec4(0.0f, 1.0f, 0.0f, 1.0f));
  EXPECT_EQ(Cues("right_parking"), 1u);
}

TEST_F(ParkingTest, ThreeWheelsInsideShowTheTouchedLookAndNeverTime) {
  Build(true, false);
  Put(kThreeWheels);
  StepFrames(120);
  ASSERT_EQ(Wheels(), 3);
  EXPECT_FALSE(parking->Wheel_FR);
  EXPECT_GT(stays->total, 0) << "the other colliders do report";
  EXPECT_EQ(Look(), "Touched");
  EXPECT_EQ(timer->fillAmount(), 0.0f);
  EXPECT_FALSE(timerPanel->activeSelf());
  EXPECT_FALSE(timer->enabled());
}

TEST_F(ParkingTest, AWheelThatLeavesWarnsAndHoldsTheFillWhichResumesOnItsReturn) {
  Build(true, false);
  Put(kInside);
  StepFrames(21);  // the entry step and 20 stays of five reports
  ASSERT_NEAR(timer->fillAmount(), 100 * Parking::kFillPerReport, 1e-4f);

  Put(kThreeWheels);
  Step();
  ASSERT_EQ(Wheels(), 3);
  EXPECT_EQ(Cues("wrong_parking"), 1u);
  EXPECT_EQ(Look(), "Touched");
  // Reports of a step arrive in the colliders' order: the body's and the
  // front left wheel's stays still counted in the step the front right one
  // left.
  const float held = timer->fillAmount();
  StepFrames(60);
  EXPECT_EQ(timer->fillAmount(), held) << "neither grows nor resets";
  EXPECT_TRUE(timerPanel->activeSelf());

  Put(kInside);
  Step();  // the wheel's entry
  ASSERT_EQ(Wheels(), 4);
  const float resumed = timer->fillAmount();
  EXPECT_GE(resumed, held);
  StepFrames(10);
  EXPECT_NEAR(timer->fillAmount(), resumed + 50 * Parking::kFillPerReport, 1e-4f);
  EXPECT_EQ(Look(), "Timing");
}

TEST_F(ParkingTest, AllWheelsLeavingResetsTheBay) {
  Build(true, false);
  Put(kInside);
  StepFrames(40);
  ASSERT_GT(timer->fillAmount(), 0.0f);

  Put(kOutside);
  Step();
  EXPECT_EQ(Wheels(), 0);
  EXPECT_EQ(Cues("wrong_parking"), 4u) << "one warning per wheel";
  EXPECT_EQ(Look(), "Idle");
  EXPECT_EQ(timer->fillAmount(), 0.0f);
  EXPECT_FALSE(timerPanel->activeSelf());
  EXPECT_FALSE(timer->enabled());
  EXPECT_EQ(timer->color, glm::vec4(0.0f, 0.0f, 1.0f, 1.0f));
}

TEST_F(ParkingTest, ParkedSoundsAndThePanelComeOnlyOnce) {
  Build(true, false);
  Put(kInside);
  StepFrames(68);
  ASSERT_EQ(Look(), "Parked");
  EXPECT_EQ(Cues("right_parking"), 1u);
  EXPECT_EQ(Jingles(), 1u);
  EXPECT_FALSE(ui->levelClearPanel->activeSelf());

  StepSeconds(2.4);
  EXPECT_FALSE(ui->levelClearPanel->activeSelf());
  StepSeconds(0.2);
  EXPECT_TRUE(ui->levelClearPanel->activeSelf()) << "2.5 s after parking";
  EXPECT_EQ(Jingles(), 2u);
  EXPECT_EQ(Cues("right_parking"), 1u) << "staying parked plays nothing more";

  // Out and back in: the timer fills again, quietly.
  ui->levelClearPanel->SetActive(false);
  Put(kOutside);
  StepFrames(5);
  Put(kInside);
  StepFrames(68);
  EXPECT_EQ(Look(), "Parked");
  EXPECT_EQ(timer->fillAmount(), 1.0f);
  StepSeconds(3.0);
  EXPECT_EQ(Cues("right_parking"), 1u);
  EXPECT_EQ(Jingles(), 2u);
  EXPECT_FALSE(ui->levelClearPanel->activeSelf());
}

TEST_F(ParkingTest, WithoutASoundControllerTheBayWorksSilently) {
  Build(false, false);
  Put(kInside);
  StepFrames(68);
  EXPECT_EQ(Look(), "Parked");
  StepSeconds(3.0);
  EXPECT_TRUE(ui->levelClearPanel->activeSelf());
  EXPECT_TRUE(recorder->records().empty());
}

// Parking is the end of a bay level: the completion routine starts once,
// so the clock stops and stars, cash and the unlock follow.
TEST_F(ParkingTest, ParkingCompletesTheLevelOnceWithStarsCashAndUnlock) {
  Build(true, true);
  ASSERT_NE(gm, nullptr);
  for (int i = 0; i < 600 && !gm->isGameStarted; ++i) Step();
  ASSERT_TRUE(gm->isGameStarted);
  Put(kInside);
  StepFrames(67);
  EXPECT_FALSE(gm->isGameComplete) << "not parked yet";
  Step();
  ASSERT_EQ(Look(), "Parked");
  EXPECT_TRUE(gm->isGameComplete);
  EXPECT_EQ(gm->starCount, 5) << "almost the whole clock left";
  EXPECT_EQ(Constants::GetTotalCash(prefs()), 700);
  EXPECT_EQ(prefs().GetInt("CurrentLevel", 1), 2);
  const float stopped = gm->currentTime;
  StepSeconds(1.0);
  EXPECT_EQ(gm->currentTime, stopped) << "the clock stops at parking";

  // Leaving and parking again pays nothing more.
  Put(kOutside);
  StepFrames(5);
  Put(kInside);
  StepFrames(70);
  StepSeconds(4.0);
  EXPECT_EQ(Constants::GetTotalCash(prefs()), 700);
  EXPECT_EQ(gm->starCount, 5);
  EXPECT_EQ(prefs().GetInt("CurrentLevel", 1), 2);
  EXPECT_TRUE(ui->levelClearPanel->activeSelf());
  EXPECT_FALSE(ui->gameOverPanel->activeSelf());
}

TEST_F(ParkingTest, ParkingAfterAFailureCompletesNothing) {
  Build(true, true);
  for (int i = 0; i < 600 && !gm->isGameStarted; ++i) Step();
  gm->StartCoroutine(gm->LevelFail());
  ASSERT_TRUE(gm->isGameOver);
  Put(kInside);
  StepFrames(68);
  EXPECT_EQ(Look(), "Parked");
  EXPECT_FALSE(gm->isGameComplete);
  EXPECT_EQ(Constants::GetTotalCash(prefs()), 0);
  EXPECT_EQ(prefs().GetInt("CurrentLevel", 1), 1);
}

// The timer fills in the seconds between a failure and its panel (the tank
// ran dry on the way in): the park is forgotten, so no level-clear panel
// comes up after the respawn, and parking afterwards completes the level.
TEST_F(ParkingTest, AParkDuringAFailureIsForgottenAndTheBayParksAgainAfterTheRespawn) {
  Build(true, true);
  for (int i = 0; i < 600 && !gm->isGameStarted; ++i) Step();
  Put(kInside);
  StepFrames(30);
  ASSERT_GT(timer->fillAmount(), 0.0f);
  ASSERT_LT(timer->fillAmount(), 1.0f);
  gm->fuelValue = 0.0f;  // the tank runs dry while the bay's timer fills
  StepFrames(45);
  ASSERT_TRUE(gm->isGameOver);
  ASSERT_EQ(Look(), "Parked") << "the timer filled during the failure";
  EXPECT_EQ(Cues("right_parking"), 0u);
  StepSeconds(3.0);
  ASSERT_TRUE(ui->gameOverPanel->activeSelf());
  EXPECT_EQ(time().timeScale(), 0.0f);

  // A watched respawn video: the car goes back to the start.
  time().SetTimeScale(1.0f);
  gm->RewardedVideoCB();
  ui->gameOverPanel->SetActive(false);
  StepSeconds(4.0);
  EXPECT_FALSE(ui->levelClearPanel->activeSelf()) << "no panel for the forgotten park";
  EXPECT_FALSE(gm->isGameComplete);
  EXPECT_EQ(Jingles(), 0u);
  EXPECT_EQ(prefs().GetInt("CurrentLevel", 1), 1);

  Put(kInside);
  StepFrames(70);
  EXPECT_EQ(Cues("right_parking"), 1u);
  EXPECT_TRUE(gm->isGameComplete);
  EXPECT_EQ(Constants::GetTotalCash(prefs()), 700);
  EXPECT_EQ(prefs().GetInt("CurrentLevel", 1), 2);
  StepSeconds(3.0);
  EXPECT_TRUE(ui->levelClearPanel->activeSelf());
}

}  // namespace
}  // namespace curbside
