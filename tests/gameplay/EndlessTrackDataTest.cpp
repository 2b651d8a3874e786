// The endless track's data: the shipped pieces and pool, the checks a piece
// file and a pool must pass, the templates made from them, and a gameplay
// scene refused (with its message) when its pool breaks the limits.
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/GameIdentity.h"
#include "gameplay/BossModeProperties.h"
#include "gameplay/GameManager.h"
#include "gameplay/PieceRoute.h"
#include "gameplay/SpawnNextTrackEvent.h"
#include "gameplay/data/DataError.h"
#include "platform/engine/DataRoot.h"
#include "platform/engine/DiskFileSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PrefStore.h"
#include "scenes/EndlessTrackBuilder.h"
#include "scenes/GamePlayScene.h"
#include "scenes/RunOptions.h"
#include "scenes/SceneRegistry.h"
#include "scenes/TrackPieceLoader.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

namespace curbside {
namespace {

using ::testing::HasSubstr;
namespace fs = std::filesystem;

// The shipped data, only read from here. The test that rewrites the pool file works on a copy.
const std::string kAssets = GameIdentity::DataPath();

TEST(EndlessTrackData, TheShippedPoolHasFourOrdinaryKindsAndBothBossKinds) {
  // Loading runs the same checks as the game, so a shipped piece that breaks a rule fails here
  // with a DataError.
  const TrackPool pool = TrackPieceLoader::LoadPool(cs::DiskFileSource(), kAssets);
  EXPECT_GE(pool.amount, TrackPieceLoader::kMinPoolSize);
  // Sets count distinct kinds, so a template listed twice in the pool counts once.
  std::set<std::string> ordinary;
  std::set<GameManager::BossMode> bosses;
  for (const TrackPiece& p : pool.templates) {
    if (p.boss)
      bosses.insert(p.boss->mode);
    else
      ordinary.insert(p.name);
    // Every piece leaves the way it entered, on a road as wide as it came in.
    EXPECT_EQ(p.joinWidth, pool.templates.front().joinWidth) << p.name;
    // Each piece is placed at the exit of the one before, so the exit must lie ahead. Any height
    // in it would add up from piece to piece.
    EXPECT_GT(p.exit.z, 0.0f) << p.name;
    EXPECT_EQ(p.exit.y, 0.0f) << p.name << ": the road's height never drifts";
  }
  EXPECT_GE(ordinary.size(), 4u);
  EXPECT_EQ(bosses.size(), 2u);
}

TEST(EndlessTrackData, ATemplateBuildsTheRoadTheTriggersAndTheDrivingLine) {
  cs::Engine engine;
  const TrackPool pool = TrackPieceLoader::LoadPool(cs::DiskFileSource(), kAssets);
  for (const TrackPiece& piece : pool.templates) {
    SCOPED_TRACE(piece.name);
    cs::GameObject* root = engine.Instantiate(EndlessTrackBuilder::Template(piece));
    // The root is moved off the origin after building, so the check below proves that the exit
    // follows it: an exit of 0,0,50 must end up at 5,20,150.
    root->transform().SetPosition({5.0f, 20.0f, 100.0f});
    auto* spawn = root->GetComponentInChildren<SpawnNextTrackEvent>();
    ASSERT_NE(spawn, nullptr);
    EXPECT_NE(&spawn->gameObject(), root) << "the trigger has an object of its own";
    ASSERT_TRUE(spawn->nextPoint);
    EXPECT_EQ(spawn->nextPoint->transform().position(),
              glm::vec3(5.0f, 20.0f, 100.0f) + piece.exit);
    ASSERT_TRUE(spawn->checkPoint);
    EXPECT_EQ(spawn->checkPoint->tag, "CheckPoint");
    EXPECT_FALSE(spawn->collided);
    auto* route = root->GetComponent<PieceRoute>();
    ASSERT_NE(route, nullptr);
    EXPECT_EQ(route->waypoints.size(), piece.waypoints.size());
    auto* boss = root->GetComponent<BossModeProperties>();
    // Checked both ways: a boss piece must carry the component, and an ordinary one must not,
    // since the manager starts a section when it finds one.
    ASSERT_EQ(boss != nullptr, piece.boss.has_value());
    if (boss) {
      EXPECT_EQ(boss->mode, piece.boss->mode);
      EXPECT_EQ(boss->timeToCross, piece.boss->timeToCross);
    }
  }
}

// A valid piece: a 50 m straight. Each case below breaks one thing.
const char* const kGood =
    "piece name=\"T\" exit=0,0,50\n"          // line 1
    "road pos=0,-0.25,12.5 size=10,0.5,25\n"  // line 2
    "road pos=0,-0.25,37.5 size=10,0.5,25\n"  // line 3
    "checkpoint pos=0,1.5,10 size=11,3,2\n"   // line 4
    "next pos=0,2,40 size=12,4,2\n"           // line 5
    "waypoint pos=0,0,10 speed=60\n"          // line 6
    "waypoint pos=0,0,50 speed=60\n";         // line 7

// Changes only the first match, so a fragment such as "checkpoint" must first occur where the case
// means it to. A fragment that is missing fails the test and returns the text unchanged. EXPECT is
// used because ASSERT cannot leave a function that returns a value.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(EndlessTrackData, APieceFileThatBreaksARuleIsRefusedWithItsLine) {
  // The unbroken text must parse, or the cases below could be refused for a fault they did not
  // introduce.
  EXPECT_NO_THROW(TrackPieceLoader::Parse(kGood, "good.txt"));
  struct Case {
    std::string from, to;
    int line;
    const char* message;
  };
  const Case cases[] = {
      {"road pos=0,-0.25,37.5 size=10,0.5,25", "road pos=1,-0.25,37.5 size=10,0.5,25 yaw=5", 1,
       "leaves the way it entered"},
      {"exit=0,0,50", "exit=3,0,50", 1, "no road ends the piece"},
      {"road pos=0,-0.25,12.5 size=10,0.5,25", "road pos=0,-0.25,12.5 size=10,0.5,25 pitch=-3", 1,
       "no road starts the piece"},
      {"road pos=0,-0.25,37.5 size=10,0.5,25", "road pos=0,-0.25,37.5 size=8,0.5,25", 3,
       "make them as wide"},
      {"next pos=0,2,40", "next pos=0,2,5", 5, "at least 6 m"},
      {"checkpoint pos=0,1.5,10", "checkpoint pos=0,1.5,45", 4, "before the next trigger"},
      {"checkpoint pos=0,1.5,10 size=11,3,2\n", "", 1, "no checkpoint"},
      {"next pos=0,2,40 size=12,4,2\n", "", 1, "no next trigger"},
      {"waypoint pos=0,0,50 speed=60", "waypoint pos=0,0,50 speed=60\nwaypoint pos=0,0,30", 8,
       "advance along +Z"},
      {"waypoint pos=0,0,50 speed=60", "waypoint pos=0,0,44 speed=60", 7, "at the exit"},
      {"waypoint pos=0,0,10", "waypoint pos=9,0,10", 6, "does not stand on a road"},
      {"checkpoint", "boss mode=tunnels\ncheckpoint", 4, "bridges or ramp_jumps"},
      {"checkpoint", "hurdle pos=0,0,1 size=1,1,1\ncheckpoint", 4, "hurdle"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    try {
      // Parsing has to throw: reaching the next statement means the broken piece was accepted.
      TrackPieceLoader::Parse(Replace(kGood, c.from, c.to), "bad.txt");
      ADD_FAILURE() << "accepted";
    } catch (const DataError& e) {
      // The name given to Parse must come back in the error, because it tells whoever edits the
      // data which file to open.
      EXPECT_EQ(e.path(), "bad.txt");
      EXPECT_EQ(e.line(), c.line) << e.what();
      EXPECT_THAT(e.what(), HasSubstr(c.message));
    }
  }
}

TEST(EndlessTrackData, APoolThatBreaksTheLimitsIsRefused) {
  // Templates are looked up in the shipped track folder, while the pool's text comes from memory
  // and "pool.txt" serves only as its name.
  const std::string dir = kAssets + "/track";
  struct Case {
    const char* text;
    const char* message;
  };
  // The cases cover the amount, the mix of kinds, an empty list, a name that leads out of the
  // folder, a name with no file and a missing pool record. A pool of boss pieces is refused
  // because the game needs an ordinary piece to start on.
  const Case cases[] = {
      {"pool amount=2\ntemplate name=straight\n", "at least 3 pieces"},
      {"pool amount=10\ntemplate name=bridge\ntemplate name=ramp_jump\n", "only boss pieces"},
      {"pool amount=10\n", "no piece templates"},
      {"pool amount=10\ntemplate name=../levels/level01\n", "a file name"},
      {"pool amount=10\ntemplate name=nowhere\n", "nowhere.txt"},
      {"template name=straight\n", "starts with"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    try {
      TrackPieceLoader::ParsePool(cs::DiskFileSource(), c.text, "pool.txt", dir);
      ADD_FAILURE() << "accepted";
    } catch (const DataError& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.message));
    }
  }
}

// The gameplay scene built from a copy of the game's data whose pool file
// says what the test asks.
class RefusedPoolTest : public testing::EngineFixture {
 protected:
  // Everything is in place before the first Load: the store with its mode, the data folder, and
  // the registered scenes that LoadScene finds by name.
  RefusedPoolTest() : store_(cs::PrefStore::OpenInMemory()) {
    prefs().Install(store_.get());
    prefs().SetInt("Mode", 2);
    dir_ = folder_.path();
    for (const char* part : {"levels", "cars", "sounds", "missions"})
      fs::create_directory_symlink(fs::path(kAssets) / part, dir_ / part);
    // The track folder is a real copy while the others are links, because WritePool writes into it
    // and through a link would overwrite the shipped pool.
    fs::copy(fs::path(kAssets) / "track", dir_ / "track");
    engine.application().dataRoot().Set(dir_.string());
    SceneRegistry::RegisterAll(engine);
  }
  ~RefusedPoolTest() override {
    prefs().Install(nullptr);
    // Removing the folder deletes the links themselves and does not follow them, so the shipped
    // data stays.
    fs::remove_all(dir_);
  }

  // Opening the file this way replaces its contents, and the temporary stream closes it at the end
  // of the statement, so the text is on disk before Load reads it.
  void WritePool(const std::string& text) { std::ofstream(dir_ / "track" / "pool.txt") << text; }
  // Loads the gameplay scene, runs one frame so that the change of scene takes effect, and returns
  // the build error, which is empty when the scene was built.
  std::string Load() {
    engine.sceneManager().LoadScene(GamePlayScene::kName);
    engine.Step(kFrame);
    return engine.sceneManager().lastBuildError();
  }

 private:
  std::unique_ptr<cs::PrefStore> store_;
  testing::TempFolder folder_{"curbside-pool"};
  fs::path dir_;
};

TEST_F(RefusedPoolTest, ASceneWhosePoolBreaksTheLimitsIsNotBuiltAndSaysWhy) {
  struct Case {
    const char* pool;
    const char* message;
  };
  const Case cases[] = {
      {"pool amount=2\ntemplate name=straight\n", "at least 3 pieces"},
      {"pool amount=12\ntemplate name=bridge\n", "only boss pieces"},
      {"pool amount=12\n", "no piece templates"},
  };
  // All cases run in one engine, so each load must also replace the error scene left by the one
  // before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    WritePool(c.pool);
    const std::string error = Load();
    EXPECT_THAT(error, HasSubstr("pool.txt"));
    EXPECT_THAT(error, HasSubstr(c.message));
    // Nothing half-built plays: the scene holds the error panel alone.
    for (const auto& object : engine.activeScene().objects())
      EXPECT_EQ(object->transform().root().gameObject().name, "BuildErrorCanvas") << object->name;
    // A refused scene must leave no manager behind, or other code would find one without a track.
    EXPECT_FALSE(GameManager::instance(engine));
  }
  // After three refusals the same engine must accept a corrected file, here with exactly the
  // smallest amount allowed.
  WritePool("pool amount=3\ntemplate name=straight\n");
  EXPECT_EQ(Load(), "") << "three ordinary pieces are enough";
  ASSERT_TRUE(GameManager::instance(engine));
  EXPECT_EQ(GameManager::instance(engine)->tracksToPool.size(), 3u);
}

}  // namespace
}  // namespace curbside
