// The levels that end in a parking bay, from the shipped data and played
// headless by the built-in driver: each is completed through its bay (the
// bay reports the car parked, then the level completes), the bays get
// tighter level by level, and the last one is backed into.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Constants.h"
#include "core/GameIdentity.h"
#include "gameplay/GameManager.h"
#include "gameplay/Level.h"
#include "gameplay/Parking.h"
#include "gameplay/data/LevelDataLoader.h"
#include "hud/UIManager.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/engine/Application.h"
#include "platform/engine/DataRoot.h"
#include "platform/engine/DiskFileSource.h"
#include "platform/engine/GameEvents.h"
#include "platform/engine/SceneManager.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PrefStore.h"
#include "platform/ui/Image.h"
#include "scenes/GamePlayScene.h"
#include "scenes/RunOptions.h"
#include "scenes/SceneRegistry.h"
#include "support/EngineFixture.h"

namespace curbside {
namespace {

std::vector<LevelData> BayLevels() {
  std::vector<LevelData> out;
  for (int n = 1; n <= LevelDataLoader::kLevelCount; ++n) {
    LevelData level =
        LevelDataLoader::LoadNumber(cs::DiskFileSource(), GameIdentity::DataPath(), n);
    if (level.bay) out.push_back(level);
  }
  return out;
}

TEST(ParkingLevels, AtLeastThreeLevelsEndInBaysThatTightenAndTheLastIsBackedInto) {
  const std::vector<LevelData> levels = BayLevels();
  ASSERT_GE(levels.size(), 3u);
  for (std::size_t i = 1; i < levels.size(); ++i) {
    const glm::vec3 a = levels[i - 1].bay->size, b = levels[i].bay->size;
    EXPECT_LT(b.x, a.x) << "level " << levels[i].number << " is narrower";
    EXPECT_LE(b.z, a.z) << "and no longer";
  }
  EXPECT_TRUE(levels.back().bay->reverse);
  for (const LevelData& level : levels)
    EXPECT_FALSE(level.finish) << "level " << level.number << " ends in its bay alone";
}

class ParkingLevelsPlayTest : public testing::EngineFixture,
                              public ::testing::WithParamInterface<int> {
 protected:
  ParkingLevelsPlayTest() : store_(cs::PrefStore::OpenInMemory()) {
    prefs().Install(store_.get());
    prefs().SetInt("CarRecommended", 1);
    events().SetRecording(true);
    SceneRegistry::RegisterAll(engine);
  }
  ~ParkingLevelsPlayTest() override {
    RunOptions::Of(engine).autoplay = RunOptions::Autoplay::Off;
    prefs().Install(nullptr);
  }

 private:
  std::unique_ptr<cs::PrefStore> store_;
};

TEST_P(ParkingLevelsPlayTest, TheBuiltInDriverCompletesTheLevelThroughTheBay) {
  const LevelData data = BayLevels().at(static_cast<std::size_t>(GetParam()));
  prefs().SetInt("SelectedLevel", data.number);
  prefs().SetInt("CurrentLevel", data.number);
  RunOptions::Of(engine).autoplay = RunOptions::Autoplay::Drive;
  RunOptions::Of(engine).quitWhenLevelEnds = true;
  sceneManager().LoadScene(GamePlayScene::kName);
  Step(kFrame);
  ASSERT_EQ(sceneManager().lastBuildError(), "");
  GameManager* gm = GameManager::instance(engine).Get();
  ASSERT_NE(gm, nullptr);
  for (int i = 0; i < 60 * 240 && !application().quitRequested(); ++i) Step(kFrame);
  SCOPED_TRACE("level " + std::to_string(data.number));
  ASSERT_TRUE(gm->isGameComplete);
  EXPECT_FALSE(gm->isGameOver);

  int parkedAt = -1, completedAt = -1;
  const auto& events = this->events().recorded();
  for (int i = 0; i < static_cast<int>(events.size()); ++i) {
    if (events[i].type == "parked" && parkedAt < 0) parkedAt = i;
    if (events[i].type == "complete" && completedAt < 0) completedAt = i;
  }
  ASSERT_GE(parkedAt, 0) << "the bay reported the car parked";
  EXPECT_LT(parkedAt, completedAt) << "parking completed the level";
  EXPECT_EQ(Constants::GetTotalCash(prefs()), gm->coinsToReward);
  EXPECT_EQ(prefs().GetInt("CurrentLevel", 1), data.number + 1);

  Parking* bay = gm->currlevel->gameObject().GetComponentInChildren<Parking>();
  ASSERT_NE(bay, nullptr);
  EXPECT_TRUE(bay->AllWheelsInside()) << "the car rests in the bay";
  // Nose in, or tail in where the bay asks to be backed into.
  const glm::vec3 carForward = gm->Car()->transform().forward();
  const glm::vec3 bayForward = bay->transform().forward();
  const float facing = glm::dot(glm::vec3(carForward.x, 0, carForward.z),
                                glm::normalize(glm::vec3(bayForward.x, 0, bayForward.z)));
  if (data.bay->reverse)
    EXPECT_LT(facing, -0.9f);
  else
    EXPECT_GT(facing, 0.9f);
}

INSTANTIATE_TEST_SUITE_P(EveryBay, ParkingLevelsPlayTest, ::testing::Values(0, 1, 2));

// Level 5 with the crash run and watched respawn videos: after the hurdle
// and its respawn the driver parks, and the tank runs dry while the bay's
// timer fills. The park during that failure is forgotten (no level-clear
// panel over the respawned game), and after the second respawn the driver
// parks again and the bay completes the level.
class ParkingCrashRunTest : public testing::EngineFixture {
 protected:
  ParkingCrashRunTest() : store_(cs::PrefStore::OpenInMemory()) {
    prefs().Install(store_.get());
    prefs().SetInt("CarRecommended", 1);
    events().SetRecording(true);
    SceneRegistry::RegisterAll(engine);
  }
  ~ParkingCrashRunTest() override {
    RunOptions::Of(engine).autoplay = RunOptions::Autoplay::Off;
    prefs().Install(nullptr);
  }
  int Count(const std::string& type) const {
    int n = 0;
    for (const auto& e : events().recorded()) n += e.type == type;
    return n;
  }

 private:
  std::unique_ptr<cs::PrefStore> store_;
};

TEST_F(ParkingCrashRunTest,
       ATankRunDryDuringTheBayFillIsForgottenAndTheLevelCompletesAfterTheRespawn) {
  cs::SimulatedAdNetwork::Settings ads;
  ads.rewarded = cs::SimulatedAdNetwork::Settings::Rewarded::Complete;
  cs::SimulatedAdNetwork::Install(engine, ads);
  prefs().SetInt("SelectedLevel", 5);
  prefs().SetInt("CurrentLevel", 5);
  RunOptions::Of(engine).autoplay = RunOptions::Autoplay::Crash;
  RunOptions::Of(engine).quitWhenLevelEnds = true;
  sceneManager().LoadScene(GamePlayScene::kName);
  Step(kFrame);
  ASSERT_EQ(sceneManager().lastBuildError(), "");
  GameManager* gm = GameManager::instance(engine).Get();
  ASSERT_NE(gm, nullptr);
  Parking* bay = gm->currlevel->gameObject().GetComponentInChildren<Parking>();
  ASSERT_NE(bay, nullptr);
  bool emptied = false, clearPanelOverPlay = false;
  for (int i = 0; i < 60 * 300 && !application().quitRequested(); ++i) {
    // After the hurdle's respawn, as the bay's timer fills: an empty tank.
    if (!emptied && Count("continue") == 1 && !gm->isGameOver && bay->timerImg &&
        bay->timerImg->fillAmount() > 0.3f) {
      gm->fuelValue = 0.0f;
      emptied = true;
    }
    Step(kFrame);
    if (gm->uiManager->LevelClearShown() && !gm->isGameComplete) clearPanelOverPlay = true;
  }
  ASSERT_TRUE(emptied) << "the driver reached the bay after the first respawn";
  EXPECT_EQ(Count("fail"), 2) << "the hurdle, then the empty tank";
  EXPECT_EQ(Count("continue"), 2);
  EXPECT_EQ(Count("parked"), 1) << "the park during the failure was forgotten";
  EXPECT_FALSE(clearPanelOverPlay);
  ASSERT_TRUE(gm->isGameComplete);
  EXPECT_FALSE(gm->isGameOver);
  EXPECT_EQ(Constants::GetTotalCash(prefs()), gm->coinsToReward);
  EXPECT_EQ(prefs().GetInt("CurrentLevel", 1), 6);
  EXPECT_EQ(prefs().GetInt("SelectedLevel", 1), 5);
}

}  // namespace
}  // namespace curbside
