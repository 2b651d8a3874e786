// The level and roster files: every shipped file loads and holds the game's
// promises (playable in time and on fuel, harder level by level), and every
// malformed file is refused whole with its path, line and reason.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "core/GameIdentity.h"
#include "gameplay/data/CourseGeometry.h"
#include "gameplay/data/DataError.h"
#include "gameplay/data/LevelDataLoader.h"
#include "gameplay/data/RosterDataLoader.h"
#include "platform/engine/DataRoot.h"
#include "platform/engine/DiskFileSource.h"

namespace curbside {
namespace {

using ::testing::StartsWith;

// Loads the level and roster files from disk and measures them with a simple model of the drive,
// then feeds small texts to the parsers. The shipped-file half takes speeds, distances and fuel
// from the parsed data, so a changed level or car can break a promise without breaking the format.
// The parser half starts from one valid level and one valid roster, kLevel and kRoster, and breaks
// one thing at a time with Edit(). The expected messages name line numbers, so adding or moving a
// line in those two texts changes what the tables must expect.
constexpr int kLevels = LevelDataLoader::kLevelCount;
// Fuel burnt per second of throttle: 0.4 a frame at 60 frames per second.
constexpr double kFuelPerSecond = 0.4 * 60.0;

// The shipped files are read from the game's own data path, so these cases need the assets in
// place; the parser cases work on text in memory.
const std::string kAssets = GameIdentity::DataPath();

// Index i holds level i + 1. A file that does not load throws DataError out of this function and
// ends the calling test; the loading test below catches it per file instead.
std::vector<LevelData> ShippedLevels() {
  std::vector<LevelData> levels;
  for (int n = 1; n <= kLevels; ++n)
    levels.push_back(LevelDataLoader::LoadNumber(cs::DiskFileSource(), kAssets, n));
  return levels;
}

// Seconds the built-in driver needs for a stretch of its route, on the safe
// side: each leg at the lower of its two target speeds (never below 8 km/h),
// plus 4 s to get going.
struct DriveEstimate {
  // The start allowance is in the total from the beginning, and Estimate() also counts it in the
  // first stretch between refills.
  double seconds = 4.0;
  double longestFuelLeg = 0.0;  // seconds between refills, same rule
};

// Walks the autoplay waypoints leg by leg, seen from above, and adds up the time. Each fuel can is
// first turned into a distance along that line, so the walk can tell in which leg it is picked up.
// For example, 100 m between waypoints of 60 and 36 km/h counts at 36 km/h, which is 10 m/s, so 10
// s.
DriveEstimate Estimate(const LevelData& level) {
  std::vector<glm::vec2> line;
  for (const auto& w : level.autoplay) line.push_back(CourseGeometry::Flat(w.pos));
  std::vector<float> cans;
  for (const auto& c : level.fuelCans)
    cans.push_back(CourseGeometry::FirstPassWithin(CourseGeometry::Flat(c.pos), line, 1.0f, 0.0f));
  DriveEstimate e;
  // along is the distance driven so far; leg is the time since the last refill, starting with the
  // 4 s of getting going.
  double along = 0.0, leg = e.seconds;
  // The condition i + 1 < size also covers an empty route, where size() - 1 would wrap round to a
  // huge number.
  for (std::size_t i = 0; i + 1 < line.size(); ++i) {
    double d = glm::distance(line[i], line[i + 1]);
    // A waypoint may ask for speed 0, and the floor of 8 km/h keeps the division below from being
    // by zero.
    double kmh =
        std::max(std::min(level.autoplay[i].speedKmh, level.autoplay[i + 1].speedKmh), 8.0f);
    for (float c : cans)
      if (c >= along && c < along + d) {
        // The stretch before a can is compared with the longest so far, and the count then starts
        // again at 0. The range includes the leg's start but not its end, so a can exactly on a
        // waypoint is counted in one leg, not two.
        e.longestFuelLeg = std::max(e.longestFuelLeg, leg);
        leg = 0.0;
      }
    // Dividing by 3.6 turns km/h into metres per second.
    e.seconds += d / (kmh / 3.6);
    leg += d / (kmh / 3.6);
    along += d;
  }
  // The last stretch ends at the end of the route, not at a can, so it is compared here. Without
  // this a level with no cans would report 0.
  e.longestFuelLeg = std::max(e.longestFuelLeg, leg);
  return e;
}

// The width is size.x, and ramps count as road. With neither kind present the result stays at 1e9,
// but the loader refuses such a level.
float NarrowestRoad(const LevelData& level) {
  float w = 1e9f;
  for (const auto& s : level.geometry)
    if (s.kind == LevelData::ShapeKind::Road || s.kind == LevelData::ShapeKind::Ramp)
      w = std::min(w, s.size.x);
  return w;
}

TEST(ShippedDataTest, EveryLevelAndTheRosterLoadAndPassTheirChecks) {
  for (int n = 1; n <= kLevels; ++n) {
    // Catching inside the loop reports every broken file in one run instead of stopping at the
    // first.
    try {
      LevelData level = LevelDataLoader::LoadNumber(cs::DiskFileSource(), kAssets, n);
      EXPECT_EQ(level.number, n);
      EXPECT_FALSE(level.checkpoints.empty()) << level.path;
    } catch (const DataError& e) {
      ADD_FAILURE() << e.what();
    }
  }
  // The roster has its own try, so it is checked even when a level has failed.
  try {
    RosterDataLoader::Load(cs::DiskFileSource(), RosterDataLoader::PathFor(kAssets));
  } catch (const DataError& e) {
    ADD_FAILURE() << e.what();
  }
}

TEST(ShippedDataTest, TheDriverFinishesEveryLevelInTimeAndOnFuel) {
  RosterData roster =
      RosterDataLoader::Load(cs::DiskFileSource(), RosterDataLoader::PathFor(kAssets));
  // The search starts at 1 because car 0 is the endless-mode car and is not driven in the levels.
  float smallestTank = 1e9f;
  for (std::size_t i = 1; i < roster.cars.size(); ++i)
    smallestTank = std::min(smallestTank, roster.cars[i].fuelRange);
  // Car 1 costs nothing, so its tank is the one a new player has.
  const float defaultTank = roster.cars.at(1).fuelRange;
  int levelsNeedingFuel = 0;
  for (const LevelData& level : ShippedLevels()) {
    // For a clock of 100 s the estimate may be at most 60 s.
    DriveEstimate e = Estimate(level);
    // More than 40% of the clock left: five stars with a margin for the
    // physics, never fewer than three.
    EXPECT_LE(e.seconds, 0.6 * level.time) << level.path;
    // Even with the throttle held all the way, every stretch between refills
    // leaves a fifth of the smallest level car's tank.
    EXPECT_LE(e.longestFuelLeg * kFuelPerSecond, 0.8 * smallestTank) << level.path;
    // At 24 units a second a tank of 600 lasts 25 s, so a longer drive needs at least one can on
    // the course.
    if (e.seconds * kFuelPerSecond > defaultTank) {
      ++levelsNeedingFuel;
      EXPECT_FALSE(level.fuelCans.empty()) << level.path;
    }
  }
  // Keeps fuel part of the game: at least half the levels must be too long for one default tank.
  EXPECT_GE(levelsNeedingFuel, kLevels / 2);
}

// Compares each level with the one before. The reward must rise and the time ratio must fall
// strictly, while the narrowest road may stay as wide as it was.
TEST(ShippedDataTest, LevelsAskMoreOfTheDriverAsTheyGoOn) {
  std::vector<LevelData> levels = ShippedLevels();
  EXPECT_TRUE(levels[0].hurdles.empty());
  EXPECT_EQ(levels[0].checkpoints.size(), 2u);
  EXPECT_TRUE(levels[0].finish.has_value());
  int bays = 0, reversed = 0, ramps = 0;
  // Starts above the area of a real bay so that the first one passes. It carries over levels
  // without a bay, so each bay is compared with the last bay and not with the last level.
  float lastBayArea = 1e9f;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const LevelData& l = levels[i];
    if (i > 0) {
      EXPECT_GT(l.reward, levels[i - 1].reward) << l.path;
      EXPECT_LE(NarrowestRoad(l), NarrowestRoad(levels[i - 1])) << l.path;
      // The time budget shrinks relative to the drive it asks for.
      EXPECT_LT(l.time / Estimate(l).seconds, levels[i - 1].time / Estimate(levels[i - 1]).seconds)
          << l.path;
    }
    for (const auto& s : l.geometry) ramps += s.kind == LevelData::ShapeKind::Ramp ? 1 : 0;
    if (l.bay) {
      ++bays;
      // A bay that must be entered backwards is required at least once in the whole set.
      reversed += l.bay->reverse ? 1 : 0;
      float area = l.bay->size.x * l.bay->size.z;
      EXPECT_LE(area, lastBayArea) << l.path;
      lastBayArea = area;
    }
  }
  EXPECT_GE(bays, 3);
  EXPECT_GE(reversed, 1);
  EXPECT_GT(ramps, 0);
  EXPECT_GE(levels.back().hurdles.size(), 5u);
}

// A barrier across the road leaves a lane a newcomer gets through on the
// first five levels: at least 5.4 m of road beside it (level 5's, right
// after a bend, 8 m).
TEST(ShippedDataTest, TheFirstLevelsBarriersLeaveLanesANewcomerPasses) {
  // The levels are read once; level n is found at index n - 1.
  const std::vector<LevelData> levels = ShippedLevels();
  for (int n = 1; n <= 5; ++n) {
    const LevelData& l = levels[static_cast<std::size_t>(n - 1)];
    for (const LevelData::Box& h : l.hurdles) {
      const glm::vec2 at = CourseGeometry::Flat(h.pos);
      // Stays at -1 when no road lies under the barrier, so such a barrier fails the check instead
      // of slipping through.
      float lane = -1.0f;
      for (const auto& s : l.geometry) {
        // Ramps are left out, so a barrier standing only on a ramp also ends with -1.
        if (s.kind != LevelData::ShapeKind::Road) continue;
        const CourseGeometry::Rect road = CourseGeometry::Footprint(s);
        // Where roads overlap, a barrier can stand on more than one, and the widest lane found on
        // them counts.
        if (!CourseGeometry::Contains(road, at, 0.0f)) continue;
        // The barrier's extent across this road, and what is left either side.
        const glm::vec2 across = CourseGeometry::Extent(road, CourseGeometry::Footprint(h), 0);
        // Extents are measured from the road's middle line. A road 10 m wide with a barrier from 0
        // to 5 leaves 5 - 5 = 0 m on one side and 0 + 5 = 5 m on the other, so the lane is 5 m.
        lane = std::max(road.half.x - across.y, across.x + road.half.x);
      }
      // Level 5 has the higher limit for its barrier behind a bend; the record's line number
      // points to it in the file.
      EXPECT_GE(lane, n == 5 ? 8.0f : 5.4f) << l.path << " barrier on line " << h.line;
    }
  }
}

// Car 0 belongs to the endless mode, so the price and recommendation checks begin after it.
TEST(ShippedDataTest, RosterOffersEveryLevelACarAndRisingPrices) {
  RosterData roster =
      RosterDataLoader::Load(cs::DiskFileSource(), RosterDataLoader::PathFor(kAssets));
  ASSERT_GE(roster.cars.size(), 6u);
  EXPECT_TRUE(roster.cars[0].endless);
  // At least 1: the F1 must be in the list, and it must not be the endless car.
  EXPECT_GE(roster.IndexOf("F1"), 1);
  // The first level car is free, and each later one must cost more than the car before it, so
  // equal prices fail.
  EXPECT_EQ(roster.cars[1].price, 0);
  for (std::size_t i = 2; i < roster.cars.size(); ++i)
    EXPECT_GT(roster.cars[i].price, roster.cars[i - 1].price) << roster.cars[i].name;
  // Each level must be recommended for at least one of the cars that can be driven in levels.
  for (int level = 1; level <= kLevels; ++level) {
    bool suited = false;
    for (std::size_t i = 1; i < roster.cars.size(); ++i)
      suited = suited || roster.cars[i].IsRecommendedFor(level);
    EXPECT_TRUE(suited) << "level " << level;
  }
}

// A small valid level; the malformed cases below each change one thing.
// Lines: 1 level, 2 start, 3 road, 4 checkpoint, 5 fuel, 6 hurdle, 7 finish,
// 8-9 route, 10-14 waypoints.
const std::string kLevel =
    "level number=4 name=\"Test Strip\" time=60 reward=100\n"
    "start pos=0,1,5 yaw=0\n"
    "road pos=0,-0.25,50 size=10,0.5,100\n"
    "checkpoint pos=0,1.5,40 size=11,3,2\n"
    "fuel pos=0,1,60\n"
    "hurdle pos=2.5,0.5,70 size=5,1,1\n"
    "finish pos=0,2,95 size=10,4,3\n"
    "route pos=0,1,40\n"
    "route pos=0,1,95\n"
    "waypoint pos=0,0,10\n"
    "waypoint pos=0,0,60 speed=50\n"
    "waypoint pos=-2.5,0,66 speed=40\n"
    "waypoint pos=-2.5,0,76 speed=40\n"
    "waypoint pos=0,0,95 speed=30\n";

// Replaces the first match only, so the text to find must be long enough to hit the intended
// record. A text that is not there counts as a failure; otherwise a case could go on testing the
// unchanged file unnoticed.
std::string Edit(std::string text, const std::string& from, const std::string& to) {
  std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  // The guard is needed because replace() throws when given npos as a position.
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Adds the record kinds that kLevel lacks and leaves some fields out on purpose: the first
// waypoint has no speed and the fuel can has no size, so both must come back with the defaults.
TEST(LevelDataLoaderTest, ReadsEveryRecordKindWithItsDefaults) {
  std::string text = kLevel +
                     "end pos=0,1,97\n"
                     "ramp pos=0,0.4,30 size=10,0.5,8 yaw=0 pitch=-6\n"
                     "wall pos=5.5,0.75,50 size=1,1.5,100\n"
                     "kerb pos=-5.2,0.08,50 size=0.3,0.16,100 roll=2\n"
                     "gate pos=0,0,20 width=10\n"
                     "traffic pos=8,0.75,30 size=2,1.5,4.5 yaw=180\n"
                     "bay pos=0,1,95 size=4,2,7 yaw=0 reverse=true\n";
  // The text is parsed from memory; the path is only carried along, for the result and for
  // messages.
  LevelData l = LevelDataLoader::Parse(text, "mem/level04.txt");
  EXPECT_EQ(l.path, "mem/level04.txt");
  EXPECT_EQ(l.number, 4);
  EXPECT_EQ(l.name, "Test Strip");
  EXPECT_FLOAT_EQ(l.time, 60.0f);
  EXPECT_EQ(l.reward, 100);
  EXPECT_EQ(l.start.pos, glm::vec3(0, 1, 5));
  // The explicit end record wins over the finish at z = 95, which would otherwise give the marker.
  EXPECT_EQ(l.end.pos, glm::vec3(0, 1, 97));
  // Road, ramp, wall and kerb share one list and keep the order of the file.
  ASSERT_EQ(l.geometry.size(), 4u);
  EXPECT_EQ(l.geometry[1].kind, LevelData::ShapeKind::Ramp);
  // The order is pitch, yaw, roll, matching rotation about X, Y and Z.
  EXPECT_EQ(l.geometry[1].EulerDegrees(), glm::vec3(-6, 0, 0));
  EXPECT_EQ(l.geometry[2].kind, LevelData::ShapeKind::Wall);
  EXPECT_EQ(l.geometry[3].kind, LevelData::ShapeKind::Kerb);
  EXPECT_FLOAT_EQ(l.geometry[3].roll, 2.0f);
  EXPECT_EQ(l.fuelCans.at(0).size, LevelData::kFuelCanSize);
  // Records remember their line in the file, which lets later checks name the place.
  EXPECT_EQ(l.hurdles.at(0).line, 6);
  ASSERT_TRUE(l.finish && l.bay);
  EXPECT_TRUE(l.bay->reverse);
  EXPECT_FLOAT_EQ(l.gates.at(0).width, 10.0f);
  EXPECT_FLOAT_EQ(l.traffic.at(0).yaw, 180.0f);
  ASSERT_EQ(l.arrowRoute.size(), 2u);
  ASSERT_EQ(l.autoplay.size(), 5u);
  EXPECT_FLOAT_EQ(l.autoplay[0].speedKmh, 60.0f);  // the default
  EXPECT_FALSE(l.autoplay[0].reverse);
  EXPECT_EQ(l.autoplay[4].line, 14);
}

TEST(LevelDataLoaderTest, ReadsTheThemeAndTheCoursesOwnProps) {
  EXPECT_EQ(LevelDataLoader::Parse(kLevel, "a.txt").theme, LevelData::Theme::Countryside);
  // The container stands clear of the road: its near side is at 9 - 1.3 = 7.7 and the road ends at
  // 5.
  const LevelData l = LevelDataLoader::Parse(
      kLevel + "theme kind=docks\nprop kind=container pos=9,0,50 size=2.6,2.6,12.2 yaw=0\n",
      "a.txt");
  EXPECT_EQ(l.theme, LevelData::Theme::Docks);
  ASSERT_EQ(l.props.size(), 1u);
  EXPECT_EQ(l.props[0].kind, LevelData::PropKind::Container);
  EXPECT_EQ(l.props[0].size, glm::vec3(2.6f, 2.6f, 12.2f));
}

TEST(LevelDataLoaderTest, EndMarkerDefaultsToTheFinishOrTheBay) {
  EXPECT_EQ(LevelDataLoader::Parse(kLevel, "a.txt").end.pos, glm::vec3(0, 2, 95));
  // The bay reaches from z = 90.5 to 97.5, so the route's last waypoint at 95 still ends inside it
  // and the level stays valid.
  std::string bayOnly = Edit(kLevel, "finish pos=0,2,95 size=10,4,3", "bay pos=0,1,94 size=4,2,7");
  EXPECT_EQ(LevelDataLoader::Parse(bayOnly, "a.txt").end.pos, glm::vec3(0, 1, 94));
}

TEST(LevelDataLoaderTest, RampPitchTipsTheFarEndDownAsTheEngineDoes) {
  // pitch -10 about X: the +Z end of the box rises. The footprint seen from
  // above shortens by cos(10 degrees).
  LevelData::Box ramp;
  ramp.size = {4.0f, 0.5f, 10.0f};
  ramp.pitch = -10.0f;
  glm::vec3 farEnd = ramp.Rotation() * glm::vec3(0, 0, 5);
  // Half the length is 5 m, so the end rises by 5 * sin(10 degrees), about 0.87.
  EXPECT_GT(farEnd.y, 0.8f);
  ramp.yaw = 90.0f;
  // A yaw of 90 degrees turns the +Z end to +X, still shortened by the slope to about 4.92 m.
  glm::vec3 turned = ramp.Rotation() * glm::vec3(0, 0, 5);
  EXPECT_NEAR(turned.x, 5.0f * std::cos(glm::radians(10.0f)), 1e-4f);
  CourseGeometry::Rect r = CourseGeometry::Footprint(ramp);
  // The tilted box also leans over by part of its half height: 4.924 + 0.25 * 0.174 gives about
  // 4.967. Leaving that part out would make the footprint too short.
  EXPECT_NEAR(r.half.y,
              5.0f * std::cos(glm::radians(10.0f)) + 0.25f * std::sin(glm::radians(10.0f)), 1e-4f);
}

// One table row for either parser; the level and roster tables share it. The message is compared
// only from its start, so a row may stop before advice that follows.
struct BadLevel {
  const char* name;
  std::string text;
  std::string expected;  // start of the message
};

// GoogleTest finds this function by the type of its argument and prints the case name; without it
// a failure would show the row as raw bytes.
void PrintTo(const BadLevel& c, std::ostream* os) {
  *os << c.name;
}

class LevelDataRejectsTest : public ::testing::TestWithParam<BadLevel> {};

// The parser must throw before it returns, so level stays empty. A message with the wrong start
// and a text that is accepted are reported separately.
TEST_P(LevelDataRejectsTest, WholeFileWithPathLineAndReason) {
  const BadLevel& c = GetParam();
  std::optional<LevelData> level;
  try {
    // This path is never opened; it is there to appear at the start of the messages.
    level = LevelDataLoader::Parse(c.text, "assets/levels/level04.txt");
  } catch (const DataError& e) {
    EXPECT_THAT(e.what(), StartsWith(c.expected));
  }
  EXPECT_FALSE(level.has_value()) << "accepted";
}

// Ends every line with a line break, so the position in the list is the line number in the
// message.
std::string Lines(std::initializer_list<const char*> lines) {
  std::string out;
  for (const char* l : lines) out += std::string(l) + "\n";
  return out;
}

// Lines added to kLevel begin at 15. The widths follow from its road, which runs from x = -5 to 5:
// a hurdle at 1 with size 8 covers -3 to 5 and leaves 2 m. The hurdle from 0 to 5 and a second one
// from -5 to -1, half a metre further on, leave 1 m between them. The building at 8 with size 6
// begins at 5, hence 0.0 m from the road. A checkpoint from 3.5 to 4.5 is missed by 3.5 m by a
// route along x = 0.
INSTANTIATE_TEST_SUITE_P(
    Table, LevelDataRejectsTest,
    ::testing::Values(
        BadLevel{"empty file", "", "assets/levels/level04.txt:1: the level file is empty"},
        BadLevel{"comments only", "# nothing\n\n",
                 "assets/levels/level04.txt:1: the level file "
                 "is empty"},
        BadLevel{"no level record first", "start pos=0,1,5\n" + kLevel,
                 "assets/levels/level04.txt:1: a level file starts with its 'level' record"},
        BadLevel{"bad number", Edit(kLevel, "time=60", "time=6o"),
                 "assets/levels/level04.txt:1: level needs time=a number above 0, at most 3600 "
                 "seconds, got 'time=6o'"},
        BadLevel{"negative reward", Edit(kLevel, "reward=100", "reward=-1"),
                 "assets/levels/level04.txt:1: level needs reward=a whole number from 0 to "
                 "1000000"},
        BadLevel{"two numbers for a position",
                 Edit(kLevel, "checkpoint pos=0,1.5,40", "checkpoint pos=1,2"),
                 "assets/levels/level04.txt:4: checkpoint needs pos=x,y,z (three numbers), got "
                 "'pos=1,2'"},
        BadLevel{"missing field", Edit(kLevel, "checkpoint pos=0,1.5,40 ", "checkpoint "),
                 "assets/levels/level04.txt:4: checkpoint needs pos=x,y,z (three numbers); add "
                 "it"},
        BadLevel{"NaN", Edit(kLevel, "fuel pos=0,1,60", "fuel pos=nan,1,60"),
                 "assets/levels/level04.txt:5: fuel needs pos=x,y,z (three numbers), got "
                 "'pos=nan,1,60'; nan and infinite values are not numbers here"},
        BadLevel{"unknown key", Edit(kLevel, "fuel pos=0,1,60", "fuel pos=0,1,60 szie=2,2,2"),
                 "assets/levels/level04.txt:5: fuel has no key 'szie' (did you mean 'size'?)"},
        BadLevel{"unknown keyword", Edit(kLevel, "checkpoint", "chekpoint"),
                 "assets/levels/level04.txt:4: unknown record 'chekpoint' (did you mean "
                 "'checkpoint'?)"},
        BadLevel{"overlong line", Edit(kLevel, "road", "#" + std::string(4200, 'x') + "\nroad"),
                 "assets/levels/level04.txt:3: line is 4201 bytes long"},
        BadLevel{"unknown theme", kLevel + "theme kind=beach\n",
                 "assets/levels/level04.txt:15: theme kind=beach is not one I know; use one of: "
                 "countryside, town, carpark, docks, night"},
        BadLevel{"theme given twice", kLevel + "theme kind=town\ntheme kind=night\n",
                 "assets/levels/level04.txt:16: theme is given twice"},
        BadLevel{"unknown prop", kLevel + "prop kind=statue pos=20,0,50 size=1,1,1\n",
                 "assets/levels/level04.txt:15: prop kind=statue is not one I know"},
        BadLevel{"prop on the road", kLevel + "prop kind=building pos=8,0,50 size=6,10,10\n",
                 "assets/levels/level04.txt:15: prop at 8,0,50 comes within 0.0 m of the road"},
        BadLevel{"start given twice", kLevel + "start pos=0,1,6\n",
                 "assets/levels/level04.txt:15: start is given twice"},
        BadLevel{"no start", Edit(kLevel, "start pos=0,1,5 yaw=0\n", ""),
                 "assets/levels/level04.txt:1: level has no start"},
        BadLevel{"no finish", Edit(kLevel, "finish pos=0,2,95 size=10,4,3\n", ""),
                 "assets/levels/level04.txt:1: level has no finish or bay"},
        BadLevel{"no road",
                 Edit(kLevel, "road pos=0,-0.25,50 size=10,0.5,100",
                      "wall pos=9,0.75,50 size=1,1.5,100"),
                 "assets/levels/level04.txt:1: level has no road or ramp to drive on"},
        BadLevel{"ramp without pitch", kLevel + "ramp pos=0,0.5,30 size=10,0.5,8\n",
                 "assets/levels/level04.txt:15: ramp needs pitch="},
        BadLevel{"hurdle off the road", Edit(kLevel, "hurdle pos=2.5,", "hurdle pos=20,"),
                 "assets/levels/level04.txt:6: hurdle at 20,0.5,70 is off the road"},
        BadLevel{"checkpoint off the road",
                 Edit(kLevel, "checkpoint pos=0,1.5,40", "checkpoint pos=0,1.5,140"),
                 "assets/levels/level04.txt:4: checkpoint at 0,1.5,140 is off the road"},
        BadLevel{"hurdle closing the road",
                 Edit(kLevel, "hurdle pos=2.5,0.5,70 size=5", "hurdle pos=1,0.5,70 size=8"),
                 "assets/levels/level04.txt:6: hurdle leaves a clear lane of only 2.00 m across "
                 "the road; keep at least 4 m free"},
        BadLevel{"two hurdles side by side", kLevel + "hurdle pos=-3,0.5,70.5 size=4,1,1\n",
                 "assets/levels/level04.txt:6: hurdle leaves a clear lane of only 1.00 m"},
        BadLevel{"end on the start", kLevel + "end pos=0,1,5.5\n",
                 "assets/levels/level04.txt:15: the end marker is within 1 m of the start"},
        BadLevel{"route starting far away",
                 Edit(kLevel, "waypoint pos=0,0,10\n", "waypoint pos=0,0,20\n"),
                 "assets/levels/level04.txt:10: the autoplay route starts 15.0 m from the start "
                 "marker"},
        BadLevel{"route missing a checkpoint",
                 Edit(kLevel, "checkpoint pos=0,1.5,40 size=11", "checkpoint pos=4,1.5,40 size=1"),
                 "assets/levels/level04.txt:4: the autoplay route misses this checkpoint by 3.5 m"},
        BadLevel{"route missing the fuel can", Edit(kLevel, "fuel pos=0,1,60", "fuel pos=4,1,60"),
                 "assets/levels/level04.txt:5: the autoplay route misses this fuel can"},
        BadLevel{"route through a hurdle",
                 Edit(kLevel, "pos=-2.5,0,66 speed=40\nwaypoint pos=-2.5,0,76",
                      "pos=0,0,66 speed=40\nwaypoint pos=0,0,76"),
                 "assets/levels/level04.txt:6: the autoplay route passes 0.0 m from this hurdle"},
        BadLevel{"route stopping short", Edit(kLevel, "waypoint pos=0,0,95", "waypoint pos=0,0,85"),
                 "assets/levels/level04.txt:14: the autoplay route must end inside the finish "
                 "(line 7)"},
        BadLevel{"route off the road",
                 Edit(kLevel, "waypoint pos=0,0,60 speed=50", "waypoint pos=30,0,60 speed=50"),
                 "assets/levels/level04.txt:11: waypoint at 30,0,60 is off the road"},
        BadLevel{"one waypoint",
                 Lines({"level number=4 name=\"T\" time=60 reward=1", "start pos=0,1,5",
                        "road pos=0,-0.25,50 size=10,0.5,100", "finish pos=0,2,95 size=10,4,3",
                        "route pos=0,1,95", "waypoint pos=0,0,10"}),
                 "assets/levels/level04.txt:6: level needs an autoplay route of at least two"},
        BadLevel{"no guide arrow",
                 Edit(Edit(kLevel, "route pos=0,1,40\n", ""), "route pos=0,1,95\n", ""),
                 "assets/levels/level04.txt:1: level needs at least one guide-arrow point"},
        BadLevel{"guide arrow out of order",
                 Edit(kLevel, "route pos=0,1,40\nroute pos=0,1,95",
                      "route pos=0,1,95\nroute pos=0,1,40"),
                 "assets/levels/level04.txt:9: guide-arrow point comes before the one listed "
                 "above it"},
        BadLevel{"broken last line", kLevel + "waypoint pos=0,0,96 speed=fast\n",
                 "assets/levels/level04.txt:15: waypoint needs speed=a number from 0 to 200 km/h, "
                 "got 'speed=fast'"},
        BadLevel{"position beyond the world",
                 Edit(kLevel, "fuel pos=0,1,60", "fuel pos=0,1,200000"),
                 "assets/levels/level04.txt:5: fuel has pos= 200000 m from the origin"}),
    [](const ::testing::TestParamInfo<BadLevel>& p) {
      // GoogleTest allows only letters, digits and underscores in these names and wants them
      // unique, so two rows must differ in more than spaces or punctuation.
      std::string n = p.param.name;
      // The cast to unsigned char matters because isalnum() is undefined for negative values.
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

// The content is valid by itself; only the number asked for and the number in the file disagree.
// That check is in LoadNumber(), so it takes a real file to reach it.
TEST(LevelDataLoaderTest, LoadNumberRefusesAFileThatIsAnotherLevel) {
  const std::string dir = ::testing::TempDir() + "/curbside_assets";
  std::filesystem::create_directories(dir + "/levels");
  const std::string path = LevelDataLoader::PathFor(dir, 3);
  EXPECT_EQ(path, dir + "/levels/level03.txt");
  {
    // The block closes the stream, which writes the file out before the loader reads it.
    std::ofstream out(path, std::ios::binary);
    out << kLevel;  // says number=4
  }
  try {
    LevelDataLoader::LoadNumber(cs::DiskFileSource(), dir, 3);
    ADD_FAILURE() << "accepted";
  } catch (const DataError& e) {
    // Here the whole message is compared, not only its start.
    EXPECT_EQ(std::string(e.what()),
              path + ":1: this file is read as level 3 but says number=4; make them agree");
  }
  // Removes the folder, so a later run does not find the wrong level file.
  std::filesystem::remove_all(dir);
}

// A valid roster of two cars; the cases below each break one rule.
const std::string kRoster =
    "car name=\"Runner\" endless=true fuelRange=900 engineForce=3000 topSpeed=150 mass=1200 "
    "grip=2 steerAngle=30 price=0 body=1,0.5,0\n"
    "car name=\"F1\" fuelRange=600 engineForce=5000 topSpeed=220 mass=800 grip=3 steerAngle=26 "
    "price=0 body=0.8,0,0 size=1.9,1,4.6 recommended=1-3,5\n";

// The first car leaves out its size and gets the default body, while the second gives each field
// its own value, so a mix-up between two fields would show.
TEST(RosterDataLoaderTest, ReadsCarsInOrderWithTheirFields) {
  RosterData r = RosterDataLoader::Parse(kRoster, "cars/roster.txt");
  ASSERT_EQ(r.cars.size(), 2u);
  EXPECT_TRUE(r.cars[0].endless);
  EXPECT_EQ(r.cars[0].size, glm::vec3(1.8f, 1.2f, 4.2f));  // the default body
  const RosterData::Car& f1 = r.cars[1];
  EXPECT_EQ(r.IndexOf("F1"), 1);
  EXPECT_FLOAT_EQ(f1.fuelRange, 600.0f);
  EXPECT_FLOAT_EQ(f1.engineForce, 5000.0f);
  EXPECT_FLOAT_EQ(f1.topSpeed, 220.0f);
  EXPECT_FLOAT_EQ(f1.mass, 800.0f);
  EXPECT_FLOAT_EQ(f1.grip, 3.0f);
  EXPECT_FLOAT_EQ(f1.steerAngle, 26.0f);
  EXPECT_EQ(f1.body, glm::vec3(0.8f, 0.0f, 0.0f));
  EXPECT_EQ(f1.size, glm::vec3(1.9f, 1.0f, 4.6f));
  // The range 1-3 is spelled out and the single 5 added, so level 4 is not in the list.
  EXPECT_EQ(f1.recommended, (std::vector<int>{1, 2, 3, 5}));
  EXPECT_TRUE(f1.IsRecommendedFor(5));
  EXPECT_FALSE(f1.IsRecommendedFor(4));
}

class RosterRejectsTest : public ::testing::TestWithParam<BadLevel> {};

// The same contract as for levels: one bad record refuses the whole roster, so a shortened list of
// cars is not returned.
TEST_P(RosterRejectsTest, WholeFileWithPathLineAndReason) {
  const BadLevel& c = GetParam();
  std::optional<RosterData> roster;
  try {
    roster = RosterDataLoader::Parse(c.text, "assets/cars/roster.txt");
  } catch (const DataError& e) {
    EXPECT_THAT(e.what(), StartsWith(c.expected));
  }
  EXPECT_FALSE(roster.has_value()) << "accepted";
}

INSTANTIATE_TEST_SUITE_P(
    Table, RosterRejectsTest,
    ::testing::Values(
        BadLevel{"no cars", "# empty\n", "assets/cars/roster.txt:1: the roster has no cars"},
        BadLevel{"first car not endless", Edit(kRoster, " endless=true", ""),
                 "assets/cars/roster.txt:1: the first car is the endless-mode car"},
        BadLevel{"second endless car", Edit(kRoster, "name=\"F1\"", "name=\"F1\" endless=true"),
                 "assets/cars/roster.txt:2: only the first car (car 0) is the endless-mode car"},
        BadLevel{"no F1", Edit(kRoster, "\"F1\"", "\"Kart\""),
                 "assets/cars/roster.txt:2: the roster needs exactly one car named \"F1\""},
        BadLevel{"two F1",
                 kRoster + Edit(Edit(kRoster.substr(kRoster.find("car name=\"F1\"")),
                                     "recommended=1-3,5", ""),
                                "\"F1\"", "\"F1\""),
                 "assets/cars/roster.txt:3: car name \"F1\" is used twice"},
        BadLevel{"empty tank", Edit(kRoster, "fuelRange=600", "fuelRange=0"),
                 "assets/cars/roster.txt:2: car needs fuelRange=a number above 0"},
        BadLevel{"colour out of range", Edit(kRoster, "body=0.8,0,0", "body=1.5,0,0"),
                 "assets/cars/roster.txt:2: car needs body=r,g,b with each part from 0 to 1"},
        BadLevel{"bad level list", Edit(kRoster, "recommended=1-3,5", "recommended=1-3,,5"),
                 "assets/cars/roster.txt:2: car needs recommended=numbers and ranges"},
        BadLevel{"missing mass", Edit(kRoster, " mass=800", ""),
                 "assets/cars/roster.txt:2: car needs mass=a number above 0, at most 100000 kg; "
                 "add it"},
        BadLevel{"unknown key", Edit(kRoster, "grip=3", "grp=3"),
                 "assets/cars/roster.txt:2: car has no key 'grp' (did you mean 'grip'?)"},
        BadLevel{"level record in the roster", "level number=1\n" + kRoster,
                 "assets/cars/roster.txt:1: unknown record 'level'; this file knows car"}),
    [](const ::testing::TestParamInfo<BadLevel>& p) {
      // The same renaming as for the level table: "no F1" becomes no_F1.
      std::string n = p.param.name;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

}  // namespace
}  // namespace curbside
