// The game reads all of its data through the engine's file source: given a
// source with no folder on disk behind it (as a phone's packed assets), the
// menus, every level's course, the endless track, the sounds and the
// built-in catalogue still load, and nothing is looked for on disk.
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "core/GameIdentity.h"
#include "platform/engine/Engine.h"
#include "platform/engine/LogTail.h"
#include "platform/engine/SceneManager.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PrefStore.h"
#include "scenes/GamePlayScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/MoreGamesPagerScene.h"
#include "scenes/RunOptions.h"
#include "scenes/SceneRegistry.h"
#include "support/EngineFixture.h"
#include "support/MemoryFileSource.h"

namespace curbside {
namespace {

constexpr const char* kPacked = "/packed-assets-not-on-disk";

class PackedDataTest : public testing::EngineFixture {
 protected:
  PackedDataTest() : store_(cs::PrefStore::OpenInMemory()) {
    packed_->AddTree(GameIdentity::DataPath(), kPacked);
    application().SetFiles(packed_);
    application().dataRoot().Set(kPacked);
    prefs().Install(store_.get());
    prefs().SetInt("CarRecommended", 1);
    RunOptions::Of(engine).autoplay = RunOptions::Autoplay::Off;
    SceneRegistry::RegisterAll(engine);
  }
  ~PackedDataTest() override { prefs().Install(nullptr); }

  void Load(const std::string& scene) {
    sceneManager().LoadScene(scene);
    StepFrames(3);
    ASSERT_TRUE(sceneManager().lastBuildError().empty()) << sceneManager().lastBuildError();
  }

  std::shared_ptr<testing::MemoryFileSource> packed_ =
      std::make_shared<testing::MemoryFileSource>();
  std::unique_ptr<cs::PrefStore> store_;
};

TEST_F(PackedDataTest, TheGameRunsFromASourceWithNoFolderOnDisk) {
  Load(MainMenuScene::kName);
  Load(GamePlayScene::kName);
  prefs().SetInt("Mode", 2);
  Load(GamePlayScene::kName);
  Load(MoreGamesPagerScene::kName);

  const std::set<std::string> opened = packed_->opened();
  const std::string root = kPacked;
  for (const char* file :
       {"/cars/roster.txt", "/levels/level01.txt", "/levels/level10.txt", "/track/pool.txt",
        "/sounds/menu_music.wav", "/sounds/car_engine.wav", "/promo/MoreGamePager.xml"})
    EXPECT_TRUE(opened.count(root + file)) << file << " was not read through the source";
  EXPECT_FALSE(logTail().Contains("cannot open"));
  EXPECT_FALSE(logTail().Contains("no game data folder"));
}

}  // namespace
}  // namespace curbside
