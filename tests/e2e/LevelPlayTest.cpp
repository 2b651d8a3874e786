// The gameplay scene as built from the shipped data, stepped headless with
// real physics: the built-in driver finishes a level, and a car driven into a
// hurdle stops dead and fails.
#include <memory>
#include <string>
#include <vector>

#include "core/Constants.h"
#include "gameplay/GameManager.h"
#include "hud/LevelCompleteUI.h"
#include "hud/UIManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameEvents.h"
#include "platform/input/Input.h"
#include "platform/physics/FollowCamera.h"
#include "platform/physics/Rigidbody.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PrefStore.h"
#include "platform/ui/Text.h"
#include "platform/web/WebRequests.h"
#include "scenes/GamePlayScene.h"
#include "scenes/RunOptions.h"
#include "scenes/SceneRegistry.h"
#include "support/EngineFixture.h"

namespace curbside {
namespace {

class LevelPlayTest : public testing::EngineFixture {
 protected:
  LevelPlayTest() : store_(cs::PrefStore::OpenInMemory()) {
    prefs().Install(store_.get());
    prefs().SetInt("CarRecommended", 1);
    events().SetRecording(true);
    SceneRegistry::RegisterAll(engine);
  }
  ~LevelPlayTest() override {
    RunOptions::Of(engine).autoplay = RunOptions::Autoplay::Off;
    prefs().Install(nullptr);
  }

  void Play(int level, RunOptions::Autoplay autoplay) {
    prefs().SetInt("SelectedLevel", level);
    RunOptions::Of(engine).autoplay = autoplay;
    RunOptions::Of(engine).quitWhenLevelEnds = true;
    sceneManager().LoadScene(GamePlayScene::kName);
    Step(kFrame);
    ASSERT_TRUE(sceneManager().lastBuildError().empty()) << sceneManager().lastBuildError();
    gm = GameManager::instance(engine).Get();
    ASSERT_NE(gm, nullptr);
  }

  // Null until Play succeeds, and replaced by each further Play, which builds a new scene with its
  // own manager.
  GameManager* gm = nullptr;

 private:
  std::unique_ptr<cs::PrefStore> store_;
};

TEST_F(LevelPlayTest, TheBuiltInDriverCompletesLevelOne) {
  Play(1, RunOptions::Autoplay::Drive);
  for (int i = 0; i < 60 * 120 && !application().quitRequested(); ++i) Step(kFrame);
  EXPECT_TRUE(gm->isGameComplete);
  EXPECT_FALSE(gm->isGameOver);
  EXPECT_GE(gm->starCount, 2);
  EXPECT_GT(gm->currentTime, 0.0f);
  EXPECT_GT(gm->fuelValue, 0.0f);
  EXPECT_EQ(prefs().GetInt("CurrentLevel", 1), 2);
  EXPECT_EQ(Constants::GetTotalCash(prefs()), gm->coinsToReward);
  EXPECT_TRUE(gm->uiManager->LevelClearShown());
}

// A player who only plays levels earns score: the level-complete panel
// carries the bonus breakdown, which adds its total to "TotalScore" once.
TEST_F(LevelPlayTest, TheLevelCompletePanelAddsItsBonusToTheTotalScore) {
  Play(1, RunOptions::Autoplay::Drive);
  for (int i = 0; i < 60 * 120 && !application().quitRequested(); ++i) Step(kFrame);
  ASSERT_TRUE(gm->isGameComplete);
  auto& ui = dynamic_cast<UIManager&>(*gm->uiManager);
  auto* bonus = ui.levelClearPanel->GetComponent<LevelCompleteUI>();
  ASSERT_NE(bonus, nullptr);
  EXPECT_EQ(bonus->Driftbonus, 0) << "level 1 is driven straight, without a drift";
  EXPECT_EQ(bonus->totalBonus, 150);
  EXPECT_EQ(Constants::GetTotalScore(prefs()), bonus->totalBonus);
  EXPECT_EQ(bonus->totalBonus_lbl->text, std::to_string(bonus->totalBonus));
  EXPECT_EQ(bonus->levelBonus_lbl->text, "100");
  StepSeconds(2.0);
  EXPECT_EQ(Constants::GetTotalScore(prefs()), bonus->totalBonus) << "added once";
}

TEST_F(LevelPlayTest, ALevelSoundsItsCountdownMusicAndStars) {
  cs::AudioSystem::Install(engine);
  auto sounds = [&](const std::string& clip) {
    int n = 0;
    for (const auto& e : events().recorded())
      if (e.type == "sound" && std::get<std::string>(*e.Get("clip")) == clip) ++n;
    return n;
  };
  Play(1, RunOptions::Autoplay::Drive);
  for (int i = 0; i < 60 * 120 && !application().quitRequested(); ++i) Step(kFrame);
  ASSERT_TRUE(gm->isGameComplete);
  EXPECT_EQ(sounds("countdown_tick"), 3);
  EXPECT_EQ(sounds("countdown_go"), 1);
  EXPECT_EQ(sounds("star_collect"), gm->starCount);
  bool musicLoops = false;
  for (const auto& e : events().recorded())
    if (e.type == "sound" && std::get<std::string>(*e.Get("clip")) == "ingame_music")
      musicLoops = std::get<bool>(*e.Get("loop"));
  EXPECT_TRUE(musicLoops);

  // With music off the cues still play and no music starts.
  events().ClearRecorded();
  prefs().SetInt("music", 1);
  Play(1, RunOptions::Autoplay::Drive);
  for (int i = 0; i < 60 * 6; ++i) Step(kFrame);
  EXPECT_EQ(sounds("ingame_music"), 0);
  EXPECT_EQ(sounds("menu_music"), 0);
  EXPECT_EQ(sounds("countdown_tick"), 3);
}

TEST_F(LevelPlayTest, ACarDrivenIntoAHurdleStopsDeadAndTheFailedPanelOpensLater) {
  Play(3, RunOptions::Autoplay::Off);
  cs::GameObject* hurdle = nullptr;
  for (cs::GameObject* h : FindGameObjectsWithTag("Hurdles")) {
    hurdle = h;
    break;
  }
  ASSERT_NE(hurdle, nullptr) << "level 3 has hurdles";
  while (!gm->isGameStarted) Step(kFrame);

  // Put the car 12 m before the hurdle, facing it, and floor it.
  cs::GameObject* car = gm->Car();
  const glm::vec3 at = hurdle->transform().position();
  const glm::vec3 back = hurdle->transform().rotation() * glm::vec3(0, 0, -12);
  car->transform().SetPosition(glm::vec3(at.x + back.x, 1.0f, at.z + back.z));
  car->transform().SetRotation(hurdle->transform().rotation());
  auto* body = car->GetComponent<cs::Rigidbody>();
  // The player's controls set the car's throttle before each physics step:
  // hold the accelerator key as a player would.
  cs::Input& input = cs::Input::Ensure(engine);
  input.SetKey(cs::Input::Key::Up, true);
  for (int i = 0; i < 600 && !gm->isGameOver; ++i) Step(kFrame);
  ASSERT_TRUE(gm->isGameOver) << "the car reached the hurdle";
  EXPECT_EQ(body->velocity(), glm::vec3(0.0f)) << "stopped dead in the frame of the hit";
  EXPECT_EQ(body->angularVelocity(), glm::vec3(0.0f));
  EXPECT_EQ(prefs().GetFloat("Forward", -1.0f), 0.0f);

  input.SetKey(cs::Input::Key::Up, false);
  const double hitAt = time().time();
  auto* ui = dynamic_cast<UIManager*>(gm->uiManager.Get());
  ASSERT_NE(ui, nullptr);
  while (!ui->gameOverPanel->activeSelf() && time().time() - hitAt < 5.0) Step(kFrame);
  EXPECT_NEAR(time().time() - hitAt, 2.5, 1.5 / 60.0);
  EXPECT_EQ(time().timeScale(), 0.0f);
}

// What only a drawn frame shows (the chase camera, the guide arrow, the
// crowd's dances, the route map's car dot) is skipped headless, and keeping
// it up changes no outcome: level 1 played by the built-in driver gives the
// same events, frame for frame and to the last digit, either way.
TEST_F(LevelPlayTest, SkippingWhatOnlyAFrameShowsChangesNoOutcome) {
  struct Played {
    std::vector<std::string> events;
    bool complete = false;
    glm::vec3 cameraAtStart{0.0f};
    glm::vec3 cameraAtEnd{0.0f};
    glm::vec3 carAtEnd{0.0f};
  };
  auto play = [](bool present) {
    Played out;
    auto store = cs::PrefStore::OpenInMemory();
    {
      cs::EngineConfig config = TestConfig();
      config.presentHeadless = present;
      cs::Engine run{config};
      run.logTail().SetEcho(false);
      cs::PlayerPrefs::Of(run).Install(store.get());
      cs::PlayerPrefs::Of(run).SetInt("CarRecommended", 1);
      cs::PlayerPrefs::Of(run).SetInt("SelectedLevel", 1);
      cs::WebRequests::Of(run).SetBase(kNoWebOrigin);
      cs::AudioSystem::Install(run);
      run.events().SetRecording(true);
      SceneRegistry::RegisterAll(run);
      RunOptions::Of(run).autoplay = RunOptions::Autoplay::Drive;
      RunOptions::Of(run).quitWhenLevelEnds = true;
      run.sceneManager().LoadScene(GamePlayScene::kName);
      run.Step(kFrame);
      GameManager* manager = GameManager::instance(run).Get();
      if (manager != nullptr && manager->cam) {
        out.cameraAtStart = manager->cam->transform().position();
        for (int i = 0; i < 60 * 120 && !run.application().quitRequested(); ++i) run.Step(kFrame);
        out.complete = manager->isGameComplete;
        out.cameraAtEnd = manager->cam->transform().position();
        out.carAtEnd = manager->Car()->transform().position();
      }
      for (const auto& e : run.events().recorded()) out.events.push_back(cs::GameEvents::ToJson(e));
    }
    return out;
  };
  const Played skipped = play(false);
  const Played shown = play(true);
  ASSERT_TRUE(skipped.complete);
  ASSERT_TRUE(shown.complete);
  EXPECT_EQ(skipped.events, shown.events);
  EXPECT_GT(skipped.events.size(), 10u);
  EXPECT_EQ(skipped.cameraAtEnd, skipped.cameraAtStart) << "the camera was not kept up";
  EXPECT_LT(glm::length(shown.cameraAtEnd - shown.carAtEnd), 12.0f) << "it chased the car";
}

}  // namespace
}  // namespace curbside
