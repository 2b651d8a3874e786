/*
 * Reads the missions file into a list in which the last mission is the open one: fare, traffic and
 * bay records attach to the mission line above them. Once all records are in, FromRecords checks
 * that every mission is complete and every mode has all its levels, then sorts the list. Route
 * indices can't be fully checked here, since the courses' routes are in other files;
 * CheckAgainstCourses does that as a second step, once the levels are loaded.
 */
#include "gameplay/data/MissionDataLoader.h"

#include <algorithm>

#include <fmt/format.h>

#include "gameplay/data/DataError.h"

namespace curbside {

namespace {

using Loader = MissionDataLoader;
// A coarse bound for reading only; the real one is the length of the course's route, applied in
// CheckAgainstCourses.
constexpr int kMaxRouteIndex = 100000;

void ReadMission(const Record& r, MissionData& m) {
  r.AllowOnly({"mode", "number", "name", "course", "time"});
  m.path = r.path();
  m.line = r.line();
  m.mode = r.IntIn("mode", 1, Loader::kModes);
  m.number = r.IntIn("number", 1, Loader::kLevels);
  m.name = r.String("name");
  if (m.name.empty()) r.Fail("mission needs a name, for example name=\"First Fare\"");
  m.course = r.IntIn("course", 1, 1000);
  m.time = static_cast<float>(r.Positive("time", Loader::kTimeLimit, "seconds"));
}

MissionData::Fare ReadFare(const Record& r) {
  r.AllowOnly({"pickup", "dropoff", "place", "pay", "tip"});
  MissionData::Fare f;
  f.pickup = r.IntIn("pickup", 0, kMaxRouteIndex);
  f.dropoff = r.IntIn("dropoff", 0, kMaxRouteIndex);
  // Equal points are refused too, so a ride always covers some of the route.
  if (f.dropoff <= f.pickup)
    r.Fail(
        fmt::format("fare drops off at route point {}, which is not after its pick-up at {}; "
                    "give dropoff= a later point",
                    f.dropoff, f.pickup));
  f.place = r.String("place");
  if (f.place.empty()) r.Fail("fare needs place=\"...\", the destination's name");
  f.pay = r.IntIn("pay", 0, Loader::kCashLimit);
  f.tip = r.IntIn("tip", 0, Loader::kCashLimit, 0);
  f.line = r.line();
  return f;
}

MissionData::Traffic ReadTraffic(const Record& r) {
  r.AllowOnly({"from", "to", "speed", "lane"});
  MissionData::Traffic t;
  t.from = r.IntIn("from", 0, kMaxRouteIndex);
  t.to = r.IntIn("to", 0, kMaxRouteIndex);
  // Keeping `to` above `from` also lets CheckAgainstCourses test `to` alone.
  if (t.to <= t.from)
    r.Fail(fmt::format("traffic runs from route point {} to {}; to= must be the later point",
                       t.from, t.to));
  t.speedKmh = static_cast<float>(r.NumberIn("speed", 5.0, 120.0, 30.0, "km/h"));
  // Negative values are accepted and put the car on the right of the route, as `lane` counts
  // metres to the left.
  t.lane = static_cast<float>(r.NumberIn("lane", -20.0, 20.0, 4.0, "metres"));
  t.line = r.line();
  return t;
}

}  // namespace

std::vector<MissionData> MissionDataLoader::FromRecords(const RecordFile& file) {
  std::vector<MissionData> out;
  for (const Record& r : file.records()) {
    const std::string& k = r.keyword();
    if (k == "mission") {
      MissionData m;
      ReadMission(r, m);
      // Runs before the new mission is added, so it is not compared with itself.
      for (const MissionData& other : out)
        if (other.mode == m.mode && other.number == m.number)
          r.Fail(
              fmt::format("mode {} level {} is given twice (first on line {}); number each "
                          "level of a mode once",
                          m.mode, m.number, other.line));
      out.push_back(std::move(m));
      continue;
    }
    // Tested before the check for an open mission, so a misspelt 'mission' on the first line is
    // reported as an unknown keyword and not as a record out of place.
    if (k != "fare" && k != "traffic" && k != "bay")
      r.FailUnknownKeyword({"mission", "fare", "traffic", "bay"});
    if (out.empty())
      r.Fail(fmt::format("{} comes before any mission; put a mission line first", k));
    // Fetched anew for each record because adding a mission may move the vector's elements.
    MissionData& m = out.back();
    if (k == "fare") {
      if (static_cast<int>(m.fares.size()) >= kMaxFares)
        r.Fail(fmt::format("a mission has at most {} fares", kMaxFares));
      MissionData::Fare f = ReadFare(r);
      // Picking up where the last customer got out is fine: after a ride from 2 to 8 the next may
      // start at 8, but not at 7. With the check in ReadFare, route points never go backwards
      // within a job.
      if (!m.fares.empty() && f.pickup < m.fares.back().dropoff)
        r.Fail(
            fmt::format("this fare is picked up at route point {}, before the last drop-off "
                        "at {}; fares follow each other along the route",
                        f.pickup, m.fares.back().dropoff));
      m.fares.push_back(std::move(f));
    } else if (k == "traffic") {
      if (static_cast<int>(m.traffic.size()) >= kMaxTraffic)
        r.Fail(fmt::format("a mission has at most {} traffic cars", kMaxTraffic));
      m.traffic.push_back(ReadTraffic(r));
    } else {
      r.AllowOnly({"width", "length"});
      if (m.mode != 3) r.Fail("bay is for precision work (mode 3) only; remove it here");
      // A width read below is at least 2, so 0 can only mean that no bay has been seen yet.
      if (m.bayWidth > 0.0f) r.Fail("a mission has one bay record; remove this one");
      m.bayWidth = static_cast<float>(r.NumberIn("width", 2.0, 10.0, "metres"));
      m.bayLength = static_cast<float>(r.NumberIn("length", 3.0, 20.0, "metres"));
    }
  }
  // Waits for the end of the loop because a mission's fares and bay come after its own line.
  for (const MissionData& m : out) {
    if (m.fares.empty())
      throw DataError(m.path, m.line,
                      fmt::format("mission mode {} level {} has no fare; add a fare line below it",
                                  m.mode, m.number));
    if (m.mode == 3 && m.bayWidth <= 0.0f)
      throw DataError(
          m.path, m.line,
          fmt::format("precision mission level {} needs a bay width= length= line", m.number));
  }
  // Duplicates and numbers out of range were refused earlier, so passing this leaves exactly one
  // mission for each mode and level. A missing one has no line to name, hence 0.
  for (int mode = 1; mode <= kModes; ++mode)
    for (int level = 1; level <= kLevels; ++level)
      if (!Find(out, mode, level))
        throw DataError(file.path(), 0,
                        fmt::format("mode {} has no level {}; every mode needs levels 1 to {}",
                                    mode, level, kLevels));
  // Missions may stand in the file in any order. Afterwards a mission is at index (mode - 1) *
  // kLevels + number - 1.
  std::sort(out.begin(), out.end(), [](const MissionData& a, const MissionData& b) {
    return a.mode != b.mode ? a.mode < b.mode : a.number < b.number;
  });
  return out;
}

// `courses` must be in level order from level 1, because course N is looked up at index N - 1. The
// first fault throws.
void MissionDataLoader::CheckAgainstCourses(const std::vector<MissionData>& missions,
                                            const std::vector<LevelData>& courses) {
  for (const MissionData& m : missions) {
    if (m.course < 1 || m.course > static_cast<int>(courses.size()))
      throw DataError(m.path, m.line,
                      fmt::format("course={} is not a level of the game; use 1 to {}", m.course,
                                  courses.size()));
    const int points = static_cast<int>(courses[m.course - 1].autoplay.size());
    // A route of 12 points accepts 0 to 11. Negative indices are not tested here; the readers
    // above refuse them.
    auto check = [&](int index, int line, const char* what) {
      if (index >= points)
        throw DataError(m.path, line,
                        fmt::format("{} is route point {}, but course {} has {} route points "
                                    "(0 to {})",
                                    what, index, m.course, points, points - 1));
    };
    for (const auto& f : m.fares) {
      check(f.pickup, f.line, "pickup");
      check(f.dropoff, f.line, "dropoff");
    }
    for (const auto& t : m.traffic) check(t.to, t.line, "traffic's to");
  }
}

std::vector<MissionData> MissionDataLoader::Parse(std::string_view text, const std::string& path) {
  return FromRecords(RecordFile::Parse(text, path));
}

std::vector<MissionData> MissionDataLoader::Load(const cs::FileSource& files,
                                                 const std::string& path) {
  return FromRecords(RecordFile::Load(files, path));
}

std::string MissionDataLoader::PathFor(const std::string& assetDir) {
  return assetDir + "/missions/missions.txt";
}

// A linear search that needs no order, so FromRecords can use it before sorting. The pointer leads
// into `missions` and holds only while that vector lives unchanged; null means there is no such
// level.
const MissionData* MissionDataLoader::Find(const std::vector<MissionData>& missions, int mode,
                                           int level) {
  for (const MissionData& m : missions)
    if (m.mode == mode && m.number == level) return &m;
  return nullptr;
}

}  // namespace curbside
