// The gameplay scene holds all ten levels in the game manager's and the
// roster's lists, inactive, but builds the course (road, triggers, scenery,
// crowd, colliders, route) only for the level the stored "SelectedLevel"
// makes it play; loading the scene again after another choice builds that
// one instead.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio/CarEngineSound.h"
#include "core/PrefKeys.h"
#include "gameplay/DriveRoute.h"
#include "gameplay/GameController.h"
#include "gameplay/GameManager.h"
#include "gameplay/Level.h"
#include "platform/engine/SceneManager.h"
#include "platform/physics/Collider.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PrefStore.h"
#include "scenes/GamePlayScene.h"
#include "scenes/RunOptions.h"
#include "scenes/SceneRegistry.h"
#include "support/EngineFixture.h"

namespace curbside {
namespace {

class GamePlaySceneTest : public testing::EngineFixture {
 protected:
  GamePlaySceneTest() : store_(cs::PrefStore::OpenInMemory()) {
    prefs().Install(store_.get());
    prefs().SetInt("CarRecommended", 1);
    RunOptions::Of(engine).autoplay = RunOptions::Autoplay::Off;
    SceneRegistry::RegisterAll(engine);
  }
  ~GamePlaySceneTest() override { prefs().Install(nullptr); }

  std::unique_ptr<cs::PrefStore> store_;
};

TEST_F(GamePlaySceneTest, OnlyTheLevelToPlayGetsItsCourse) {
  struct Case {
    const char* what;
    int stored;  // "SelectedLevel"; 0: no key
    int mode;    // "Mode"
    int played;  // the level whose course is built
  };
  // One engine, one scene load after another: each load follows the choice
  // stored before it.
  for (const Case& c : {Case{"nothing stored", 0, prefkeys::kModeLevels, 1},
                        Case{"level 4 chosen", 4, prefkeys::kModeLevels, 4},
                        Case{"level 10 chosen", 10, prefkeys::kModeLevels, 10},
                        Case{"beyond the last level", 99, prefkeys::kModeLevels, 10},
                        // The roster activates the stored level in the
                        // endless mode as well.
                        Case{"endless, level 7 stored", 7, prefkeys::kModeEndless, 7}}) {
    SCOPED_TRACE(c.what);
    if (c.stored > 0)
      prefs().SetInt(prefkeys::kSelectedLevel, c.stored);
    else
      prefs().DeleteKey(prefkeys::kSelectedLevel);
    prefs().SetInt(prefkeys::kMode, c.mode);
    sceneManager().LoadScene(GamePlayScene::kName);
    StepFrames(2);  // the roster reads the choice when the scene starts running
    ASSERT_TRUE(sceneManager().lastBuildError().empty());
    GameManager* gm = GameManager::instance(engine).Get();
    GameController* roster = GameController::Instance(engine).Get();
    ASSERT_NE(gm, nullptr);
    ASSERT_NE(roster, nullptr);
    ASSERT_EQ(gm->LevelList.size(), 10u);
    ASSERT_EQ(roster->levels.size(), 10u);
    for (std::size_t i = 0; i < gm->LevelList.size(); ++i) {
      const int number = static_cast<int>(i) + 1;
      SCOPED_TRACE("level " + std::to_string(number));
      cs::GameObject* level = gm->LevelList[i].Get();
      ASSERT_NE(level, nullptr);
      EXPECT_EQ(roster->levels[i].Get(), level);
      EXPECT_EQ(level->name, "Level" + std::to_string(number));
      // Every level keeps what the lists promise: its Level and markers.
      const Level* data = level->GetComponent<Level>();
      ASSERT_NE(data, nullptr);
      EXPECT_TRUE(data->vehiclePos);
      EXPECT_TRUE(data->endingPos);
      EXPECT_GT(data->time, 0.0f);
      const bool played = number == c.played;
      EXPECT_EQ(level->activeSelf(), played);
      EXPECT_EQ(level->GetComponent<DriveRoute>() != nullptr, played);
      EXPECT_EQ(level->GetComponentsInChildren<cs::Collider>(true).empty(), !played);
      if (!played) {
        EXPECT_EQ(level->transform().children().size(), 2u);
      }
    }
    EXPECT_EQ(roster->currentLevel.Get(), gm->LevelList[c.played - 1]->GetComponent<Level>());
    if (c.mode == prefkeys::kModeLevels) {
      EXPECT_EQ(gm->currlevel.Get(), roster->currentLevel.Get());
    }
  }
}

TEST_F(GamePlaySceneTest, EveryCarsEngineHumFollowsTheStoredSoundSetting) {
  for (const int setting : {prefkeys::kSwitchOn, prefkeys::kSwitchOff}) {
    SCOPED_TRACE(setting == prefkeys::kSwitchOn ? "sound on" : "sound off");
    prefs().SetInt(prefkeys::kSound, setting);
    sceneManager().LoadScene(GamePlayScene::kName);
    StepFrames(2);
    ASSERT_TRUE(sceneManager().lastBuildError().empty());
    const auto hums = FindObjectsOfType<CarEngineSound>(true);
    ASSERT_FALSE(hums.empty());
    for (const CarEngineSound* hum : hums) EXPECT_EQ(hum->soundOn, setting == prefkeys::kSwitchOn);
  }
}

}  // namespace
}  // namespace curbside
