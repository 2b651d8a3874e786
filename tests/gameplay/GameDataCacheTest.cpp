// The gameplay scene's data is read and checked once per run and reused,
// until a file changes; a level may hold only what a course can use.
#include <filesystem>
#include <fstream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/GameIdentity.h"
#include "gameplay/data/DataError.h"
#include "gameplay/data/LevelDataLoader.h"
#include "platform/engine/DataRoot.h"
#include "platform/engine/DiskFileSource.h"
#include "platform/engine/Engine.h"
#include "scenes/GameDataCache.h"

namespace curbside {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Gives each test its own copy of the data in a fresh temporary folder, so that a test may edit a
// file without touching the shipped data or another test.
class GameDataCacheTest : public ::testing::Test {
 protected:
  GameDataCacheTest() {
    std::string pattern = (fs::temp_directory_path() / "curbside-cache-XXXXXX").string();
    // mkdtemp writes the final name over the X's, so it needs the string's own buffer, and dir_ is
    // set only afterwards. A failure throws, because ASSERT cannot be used in a constructor.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    dir_ = pattern;
    const fs::path source = GameIdentity::DataPath();
    // Without options, fs::copy takes the files directly inside each folder but none from deeper
    // folders.
    for (const char* part : {"cars", "levels", "track", "missions"})
      fs::copy(source / part, dir_ / part);
  }
  ~GameDataCacheTest() override {
    // The overload with an error code does not throw, which matters in a destructor; a folder that
    // cannot be removed is simply left behind.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path dir_;
};

TEST_F(GameDataCacheTest, DataIsReadOnceAndAgainOnlyWhenAFileChanges) {
  GameDataCache cache;
  // The reference is used only before the edit below, as a reload may replace the data it refers
  // to.
  const GameData& first = cache.Get(cs::DiskFileSource(), dir_.string());
  EXPECT_EQ(first.levels.size(), 10u);
  // With the call above this makes six requests for one load.
  for (int build = 0; build < 5; ++build) cache.Get(cs::DiskFileSource(), dir_.string());
  EXPECT_EQ(cache.loads(), 1) << "every later build reuses the data";

  // The added line leaves the level valid but makes the file longer and newer. The temporary
  // stream closes it before the next Get.
  std::ofstream(dir_ / "levels" / "level02.txt", std::ios::app) << "# an edit\n";
  cache.Get(cs::DiskFileSource(), dir_.string());
  EXPECT_EQ(cache.loads(), 2) << "a changed file is read again";
}

TEST_F(GameDataCacheTest, EachEngineReadsTheDataForItself) {
  cs::Engine first;
  cs::Engine second;
  // Of hands out one cache for each engine, and asking twice for the same engine must reach the
  // same one, or the count would not stay at 1.
  GameDataCache::Of(first).Get(cs::DiskFileSource(), dir_.string());
  GameDataCache::Of(first).Get(cs::DiskFileSource(), dir_.string());
  EXPECT_EQ(GameDataCache::Of(first).loads(), 1);
  EXPECT_EQ(GameDataCache::Of(second).loads(), 0) << "nothing read yet by the second engine";
  GameDataCache::Of(second).Get(cs::DiskFileSource(), dir_.string());
  EXPECT_EQ(GameDataCache::Of(second).loads(), 1);
}

// The limit has to stop the parser at the first record too many, not after reading all 20,000.
TEST(LevelCapsTest, LevelWithMoreHurdlesThanACourseCanUseIsRefusedAtTheFirstExtra) {
  std::string text =
      "level number=1 name=\"Big\" time=60 reward=500\nstart pos=0,0,0\n"
      "road pos=0,0,100 size=12,0.2,220\nfinish pos=0,0,200 size=12,4,2\n"
      "waypoint pos=0,0,0\nwaypoint pos=0,0,200\n";
  // The hurdles stand at x 0 to 4 and z 10 to 159, all on the road, so their number is the only
  // thing wrong with them.
  for (int i = 0; i < 20000; ++i)
    text += "hurdle pos=" + std::to_string(i % 5) + ",0," + std::to_string(10 + i % 150) +
            " size=1,1,1\n";
  try {
    LevelDataLoader::Parse(text, "big.txt");
    FAIL() << "a level of 20,000 hurdles loaded";
  } catch (const DataError& e) {
    EXPECT_EQ(e.line(), 6 + LevelDataLoader::kMaxPerKind + 1);
    EXPECT_THAT(e.what(), HasSubstr("at most 5000 'hurdle' records"));
  }
}

// A rich generated course: as many props and route points as a kind may
// hold load, and every one of them is kept.
TEST(LevelCapsTest, LevelWithTheMostRecordsOfAKindLoadsWhole) {
  std::string text =
      "level number=1 name=\"Big\" time=60 reward=500\nstart pos=0,0,0\n"
      "road pos=0,0,100 size=12,0.2,220\nfinish pos=0,0,200 size=12,4,2\n"
      "waypoint pos=0,0,0\nwaypoint pos=0,0,200\n";
  // The props stand in rows of 50 at x 20 to 69, clear of a road that reaches 6 m to each side, so
  // no two share a place.
  for (int i = 0; i < LevelDataLoader::kMaxPerKind; ++i)
    text += "prop kind=tree pos=" + std::to_string(20 + i % 50) + ",0," + std::to_string(i / 50) +
            " size=2,5,2\n";
  // Points 0.04 m apart keep z rising from one to the next, even at the greatest number allowed.
  for (int i = 0; i < LevelDataLoader::kMaxRoutePoints; ++i)
    text += "route pos=0,1," + std::to_string(i * 0.04) + "\n";  // in driving order
  const LevelData level = LevelDataLoader::Parse(text, "big.txt");
  // Exact sizes show that reaching a limit is allowed and that no record is dropped without
  // notice.
  EXPECT_EQ(level.props.size(), static_cast<std::size_t>(LevelDataLoader::kMaxPerKind));
  EXPECT_EQ(level.arrowRoute.size(), static_cast<std::size_t>(LevelDataLoader::kMaxRoutePoints));
}

}  // namespace
}  // namespace curbside
