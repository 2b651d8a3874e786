// The endless mode as the game ships it, played headless by the built-in
// driver: piece after piece through checkpoints and both kinds of boss
// section, with the best run's score kept.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "gameplay/GameManager.h"
#include "hud/GameOverUI.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameEvents.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PrefStore.h"
#include "scenes/GamePlayScene.h"
#include "scenes/RunOptions.h"
#include "scenes/SceneRegistry.h"
#include "support/EngineFixture.h"

namespace curbside {
namespace {

class EndlessRunTest : public testing::EngineFixture {
 protected:
  EndlessRunTest() : store_(cs::PrefStore::OpenInMemory()) {
    prefs().Install(store_.get());
    prefs().SetInt("Mode", 2);
    events().SetRecording(true);
    SceneRegistry::RegisterAll(engine);
    RunOptions::Of(engine).autoplay = RunOptions::Autoplay::Drive;
    RunOptions::Of(engine).quitWhenLevelEnds = true;
  }
  ~EndlessRunTest() override {
    RunOptions::Of(engine).autoplay = RunOptions::Autoplay::Off;
    prefs().Install(nullptr);
  }

  // Plays `seconds` of the endless mode (or until the run quits).
  void Run(double seconds) {
    events().ClearRecorded();
    sceneManager().LoadScene(GamePlayScene::kName);
    Step(kFrame);
    ASSERT_EQ(sceneManager().lastBuildError(), "");
    gm = GameManager::instance(engine).Get();
    ASSERT_NE(gm, nullptr);
    ASSERT_EQ(gm->ModeName, GameManager::GameMode::Endless);
    for (int i = 0; i < static_cast<int>(seconds * 60) && !application().quitRequested(); ++i)
      Step(kFrame);
  }

  int Count(const std::string& type, const std::string& kind = "") const {
    int n = 0;
    for (const auto& e : events().recorded()) {
      if (e.type != type) continue;
      if (!kind.empty()) {
        const auto* k = e.Get("kind");
        if (!k || std::get<std::string>(*k) != kind) continue;
      }
      ++n;
    }
    return n;
  }

  GameManager* gm = nullptr;

 private:
  std::unique_ptr<cs::PrefStore> store_;
};

TEST_F(EndlessRunTest, TheDriverCrossesCheckpointsAndBothBossKindsForFiveMinutes) {
  Run(300.0);
  EXPECT_FALSE(gm->isGameOver);
  EXPECT_GE(Count("checkpoint"), 20);
  EXPECT_GE(Count("boss_section", "bridge"), 1);
  EXPECT_GE(Count("boss_section", "ramp_jump"), 1);
  EXPECT_GT(gm->temp, 0);
  EXPECT_EQ(gm->HighScore(), gm->temp) << "a first run is the best one";
  // Placing pieces reuses the pool, so its size is unchanged after five minutes.
  EXPECT_EQ(gm->tracksToPool.size(), static_cast<std::size_t>(gm->amountToPool));
}

TEST_F(EndlessRunTest, AFailedRunQuitsOnceItsRespawnOfferHasRunOut) {
  Run(30.0);
  ASSERT_FALSE(application().quitRequested());
  gm->currentTime = 0.05f;  // the clock runs out
  const double failedAt = time().unscaledTime();
  for (int i = 0; i < 60 * 60 && !application().quitRequested(); ++i) Step(kFrame);
  ASSERT_TRUE(application().quitRequested());
  EXPECT_TRUE(gm->isGameOver);
  EXPECT_EQ(Count("respawn_offer_expired"), 1);
  // 2.5 s to the failed panel, the 15 s offer, then the driver's pause.
  EXPECT_GT(time().unscaledTime() - failedAt, 17.5);
}

// A car that falls off the track (here put beside it, high over the
// ground) fails at once, before it lands, for a reason of its own; the
// clock has plenty left.
TEST_F(EndlessRunTest, ACarThatFallsOffTheTrackFailsAtOnceOffTheTrack) {
  Run(7.0);
  ASSERT_TRUE(gm->isGameStarted);
  ASSERT_FALSE(gm->isGameOver);
  cs::GameObject* car = gm->Car();
  const glm::vec3 at = car->transform().position();
  car->transform().SetPosition({at.x + 30.0f, at.y, at.z});
  int frames = 0;
  while (!gm->isGameOver && frames < 120) {
    Step(kFrame);
    ++frames;
  }
  EXPECT_TRUE(gm->isOffTrack);
  EXPECT_TRUE(gm->isGameOver);
  EXPECT_LT(frames, 60) << "within a second of the fall";
  EXPECT_GT(car->transform().position().y, -0.5f + 5.0f) << "long before it lands";
  EXPECT_GT(gm->currentTime, 10.0f);
  EXPECT_EQ(Count("off_track"), 1);
  EXPECT_EQ(GameOverUI::FailureReason(*gm), "Off the track");
}

TEST_F(EndlessRunTest, TheStoredHighScoreIsTheBestRun) {
  random().Seed(7);
  Run(120.0);
  const int first = gm->temp;
  ASSERT_GT(first, 0);
  random().Seed(8);
  Run(60.0);
  const int second = gm->temp;
  ASSERT_LT(second, first) << "half the time, fewer points";
  EXPECT_EQ(prefs().GetInt("HighScore", 0), first);
}

}  // namespace
}  // namespace curbside
