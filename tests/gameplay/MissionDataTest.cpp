// The mission file: the shipped one reads whole and fits its courses; a bad
// one is refused with its path, its line and how to mend it. And the job's
// geometry: when a footprint touches another, when a taxi is inside a bay,
// and how the stars are graded.
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "gameplay/MissionJob.h"
#include "gameplay/data/DataError.h"
#include "gameplay/data/LevelDataLoader.h"
#include "gameplay/data/MissionDataLoader.h"
#include "platform/engine/DiskFileSource.h"
#include "scenes/RunOptions.h"

namespace curbside {
namespace {

using ::testing::HasSubstr;

// Entry n - 1 holds level n, read from the shipped asset folder, so tests that use this depend on
// the real course files.
std::vector<LevelData> Courses() {
  std::vector<LevelData> out;
  for (int n = 1; n <= LevelDataLoader::kLevelCount; ++n)
    out.push_back(
        LevelDataLoader::LoadNumber(cs::DiskFileSource(), RunOptions::DefaultAssetDir(), n));
  return out;
}

// Thirty valid missions, one fare each, with `extra` after the first.
std::string File(const std::string& extra) {
  std::string text;
  for (int mode = 1; mode <= 3; ++mode)
    for (int level = 1; level <= 10; ++level) {
      text +=
          "mission mode=" + std::to_string(mode) + " number=" + std::to_string(level) +
          " name=\"Job\" course=1 time=60\nfare pickup=1 dropoff=5 place=\"the hotel\" pay=100\n";
      // Mode 3 missions need a bay to be accepted; the other modes must not have one.
      if (mode == 3) text += "bay width=3 length=6\n";
      if (mode == 1 && level == 1) text += extra;
    }
  return text;
}

TEST(MissionDataTest, TheShippedMissionsAreThreeModesOfTenThatFitTheirCourses) {
  const auto missions = MissionDataLoader::Load(
      cs::DiskFileSource(), MissionDataLoader::PathFor(RunOptions::DefaultAssetDir()));
  // Thirty entries, with every mode and level pair found below, means that no pair is missing or
  // doubled.
  ASSERT_EQ(missions.size(), 30u);
  EXPECT_NO_THROW(MissionDataLoader::CheckAgainstCourses(missions, Courses()));
  for (int mode = 1; mode <= 3; ++mode) {
    for (int level = 1; level <= 10; ++level) {
      const MissionData* m = MissionDataLoader::Find(missions, mode, level);
      // ASSERT rather than EXPECT: it leaves the test before a null pointer is dereferenced.
      ASSERT_NE(m, nullptr);
      EXPECT_FALSE(m->fares.empty());
      // Checked in both directions: a mode 3 job without a bay fails, and so does a bay in mode 1
      // or 2.
      EXPECT_EQ(m->bayWidth > 0.0f, mode == 3) << "bays are precision work";
      if (mode == 2) {
        EXPECT_FALSE(m->traffic.empty());
        // The first level of mode 2 may have a single fare.
        if (level > 1) {
          EXPECT_GE(m->fares.size(), 2u) << "rush hour: fares in a row";
        }
      }
    }
  }
  // Harder as they go: the last precision bay is tighter than the first.
  EXPECT_LT(MissionDataLoader::Find(missions, 3, 10)->bayWidth,
            MissionDataLoader::Find(missions, 3, 1)->bayWidth);
}

TEST(MissionDataTest, ABadFileIsRefusedWithItsLineAndTheFix) {
  struct Case {
    std::string extra;
    int line;  // 0: the file as a whole
    const char* says;
  };
  // Each extra line joins mission 1 of mode 1, whose own fare runs from point 1 to 5. Fares meant
  // to fail for another reason therefore pick up at 6; the one picking up at 2 is refused for
  // starting before 5.
  const Case cases[] = {
      {"taxi rank=1\n", 3, "taxi"},
      {"fare pickup=5 dropoff=5 place=\"x\" pay=1\n", 3, "not after its pick-up"},
      {"fare pickup=2 dropoff=9 place=\"x\" pay=1\n", 3, "before the last drop-off"},
      {"fare pickup=6 dropoff=9 place=\"\" pay=1\n", 3, "place="},
      {"fare pickup=6 dropoff=9 place=\"x\" pay=-5\n", 3, "pay"},
      {"bay width=3 length=6\n", 3, "mode 3"},
      {"traffic from=4 to=2\n", 3, "to= must be the later point"},
      {"traffic from=1 to=4 speed=900\n", 3, "speed"},
      {"mission mode=1 number=1 name=\"Again\" course=1 time=60\n", 3, "given twice"},
      {"fare pickup=6 dropoff=9 place=\"x\" pay=1 tips=4\n", 3, "tips"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extra);
    try {
      MissionDataLoader::Parse(File(c.extra), "missions.txt");
      // Reached only if Parse did not throw. ADD_FAILURE throws nothing, so the remaining cases
      // still run.
      ADD_FAILURE() << "accepted";
    } catch (const DataError& e) {
      EXPECT_EQ(e.line(), c.line);
      EXPECT_THAT(e.what(), HasSubstr("missions.txt"));
      EXPECT_THAT(e.reason(), HasSubstr(c.says));
    }
  }
}

TEST(MissionDataTest, AMissingLevelOrABayLessPrecisionJobIsRefused) {
  std::string text = File("");
  const std::string last = "mission mode=3 number=10";
  const auto at = text.find(last);
  ASSERT_NE(at, std::string::npos);
  EXPECT_THROW(
      {
        try {
          // Cutting just before the last mission leaves 29 whole ones, so the absent level is the
          // only fault.
          MissionDataLoader::Parse(text.substr(0, at), "missions.txt");
        } catch (const DataError& e) {
          EXPECT_THAT(e.reason(), HasSubstr("mode 3 has no level 10"));
          // Rethrown so that EXPECT_THROW still sees the exception after its reason has been
          // checked.
          throw;
        }
      },
      DataError);
  std::string noBay = text;
  // 21 is the length of the bay line with its newline, and rfind picks the one belonging to mode 3
  // level 10. If the text in File changes, change both here; a failed search makes erase throw
  // out_of_range.
  noBay.erase(noBay.rfind("bay width=3 length=6\n"), 21);
  EXPECT_THROW(MissionDataLoader::Parse(noBay, "missions.txt"), DataError);
}

TEST(MissionDataTest, ARoutePointPastTheCourseIsRefusedByTheCourseCheck) {
  // Parse accepts point 400 because it is given no courses; only the check against them can tell
  // that it is too far.
  auto missions =
      MissionDataLoader::Parse(File("fare pickup=6 dropoff=400 place=\"x\" pay=1\n"), "m.txt");
  try {
    MissionDataLoader::CheckAgainstCourses(missions, Courses());
    ADD_FAILURE() << "accepted";
  } catch (const DataError& e) {
    // The fare's line number survives parsing, so this later check can still point at it.
    EXPECT_EQ(e.line(), 3);
    EXPECT_THAT(e.reason(), HasSubstr("course 1 has 17 route points"));
  }
}

TEST(MissionJobGeometryTest, FootprintsTouchWhenTheyOverlapAtAnyAngle) {
  struct Case {
    glm::vec3 b;
    float yawB;  // degrees
    bool touch;
  };
  // Half sizes, across then along. Unturned, the two meet within 0.95 + 0.25 = 1.2 sideways and
  // 2.3 + 0.25 = 2.55 lengthways. For the cone turned 45 degrees, the diagonal decides: the reach
  // is (0.95 + 2.3) / 1.414 + 0.25 = 2.55, while the centres are 2.65 apart at (1.25, 2.5) and
  // 2.40 at (1.0, 2.4).
  const glm::vec2 car{0.95f, 2.3f}, cone{0.25f, 0.25f};
  const Case cases[] = {
      {{0, 0, 2.4f}, 0, true},                                     // at the nose
      {{0, 0, 2.6f}, 0, false},                                    // just clear of it
      {{1.1f, 0, 0}, 0, true},                                     // at the side
      {{1.3f, 0, 0}, 0, false},                                    // clear of the side
      {{1.25f, 0, 2.5f}, 45, false}, {{1.0f, 0, 2.4f}, 45, true},  // a turned cone at the corner
  };
  for (const Case& c : cases) {
    const float r = glm::radians(c.yawB);
    EXPECT_EQ(
        MissionJob::Overlap({0, 0, 0}, {0, 0, 1}, car, c.b, {std::sin(r), 0, std::cos(r)}, cone),
        c.touch)
        << c.b.x << "," << c.b.z << " at " << c.yawB;
  }
}

TEST(MissionJobGeometryTest, ATaxiIsInTheBayOnlyWithAllFourCorners) {
  // Half sizes again, leaving 1.5 - 0.95 = 0.55 to spare sideways and 3.2 - 2.3 = 0.9 lengthways.
  // The offsets below fall on either side of these limits.
  const glm::vec2 car{0.95f, 2.3f}, bay{1.5f, 3.2f};  // a 3 m by 6.4 m bay
  EXPECT_TRUE(MissionJob::InsideBay({0, 0, 0}, {0, 0, 1}, car, {0, 0, 0}, 0, bay));
  EXPECT_TRUE(MissionJob::InsideBay({0.5f, 0, 0.8f}, {0, 0, 1}, car, {0, 0, 0}, 0, bay));
  EXPECT_FALSE(MissionJob::InsideBay({0.6f, 0, 0}, {0, 0, 1}, car, {0, 0, 0}, 0, bay));
  EXPECT_FALSE(MissionJob::InsideBay({0, 0, 1.0f}, {0, 0, 1}, car, {0, 0, 0}, 0, bay));
  // Askew: straight it fits, turned 30 degrees its corners stick out.
  const float r = glm::radians(30.0f);
  // A corner reaches 0.95 * cos 30 + 2.3 * sin 30 = 1.97 sideways, past the bay's 1.5.
  EXPECT_FALSE(
      MissionJob::InsideBay({0, 0, 0}, {std::sin(r), 0, std::cos(r)}, car, {0, 0, 0}, 0, bay));
  // A bay facing +X holds a taxi facing +X.
  EXPECT_TRUE(MissionJob::InsideBay({10, 0, 5}, {1, 0, 0}, car, {10, 0, 5}, 90, bay));
  // Same centre, but the taxi lies across the bay: its half length of 2.3 exceeds the half width
  // of 1.5.
  EXPECT_FALSE(MissionJob::InsideBay({10, 0, 5}, {0, 0, 1}, car, {10, 0, 5}, 90, bay));
}

TEST(MissionJobGeometryTest, StarsComeFromTheClockLeftLessOneEachContact) {
  struct Case {
    float left, budget;
    int contacts, stars;
  };
  // With no contacts, 35 of 100 left earns three stars and 15 earns two. Each contact takes one
  // off, but the result stays at one or more: 60 left with 5 contacts still gives 1. A budget of
  // zero also gives 1.
  const Case cases[] = {
      {40, 100, 0, 3}, {35, 100, 0, 3}, {34, 100, 0, 2}, {15, 100, 0, 2},
      {14, 100, 0, 1}, {1, 100, 0, 1},  {60, 100, 1, 2}, {60, 100, 2, 1},
      {60, 100, 5, 1}, {20, 100, 1, 1}, {10, 0, 0, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MissionJob::StarsFor(c.left, c.budget, c.contacts), c.stars)
        << c.left << " of " << c.budget << ", " << c.contacts << " contacts";
}

}  // namespace
}  // namespace curbside
