/*
 * Builds one LevelData from a level file's records in a single pass and hands the result to
 * LevelValidator. Load and Parse differ only in where the text comes from; both end in
 * FromRecords, and LoadNumber adds a check of the level number. Each record branch names its
 * permitted keys, then reads the values through small helpers that report faults at the record's
 * own line. What one record can show is checked as it is read, while missing records and relations
 * between them wait until the loop is over.
 */
#include "gameplay/data/LevelDataLoader.h"

#include <cmath>
#include <map>
#include <utility>

#include <fmt/format.h>

#include "gameplay/data/DataError.h"
#include "gameplay/data/LevelValidator.h"

namespace curbside {

namespace {

using Loader = LevelDataLoader;

// The limit holds for each axis separately, height included, and in both directions; a coordinate
// exactly at the limit passes.
glm::vec3 Position(const Record& r, std::string_view key) {
  glm::vec3 p = r.Vec3(key);
  for (int i = 0; i < 3; ++i)
    if (std::fabs(p[i]) > Loader::kWorldLimit)
      r.Fail(fmt::format("{} has {}= {} m from the origin; the world ends at {} m", r.keyword(),
                         key, p[i], Loader::kWorldLimit));
  return p;
}

// Optional, 0 when absent. The range spans a turn each way, so the same heading may be written as
// -90 or 270; the value is kept as written, not normalised.
float Yaw(const Record& r) {
  return static_cast<float>(r.NumberIn("yaw", -360.0, 360.0, 0.0, "degrees"));
}

// `tilts` has to agree with the keys the caller permits: without it pitch and roll are not read
// and stay 0.
LevelData::Box ReadBox(const Record& r, bool tilts, glm::vec3 defaultSize = glm::vec3(0.0f)) {
  LevelData::Box b;
  b.pos = Position(r, "pos");
  // A zero `defaultSize` means that size= is required. Only its x is looked at, so a real default
  // needs a positive x.
  b.size = defaultSize.x > 0.0f ? r.Size("size", Loader::kSizeLimit, defaultSize)
                                : r.Size("size", Loader::kSizeLimit);
  b.yaw = Yaw(r);
  if (tilts) {
    b.pitch = static_cast<float>(
        r.NumberIn("pitch", -Loader::kTiltLimit, Loader::kTiltLimit, 0.0, "degrees"));
    b.roll = static_cast<float>(
        r.NumberIn("roll", -Loader::kTiltLimit, Loader::kTiltLimit, 0.0, "degrees"));
  }
  b.line = r.line();
  return b;
}

// Words as written in the files, in enum order.
constexpr std::string_view kThemes[] = {"countryside", "town", "carpark", "docks", "night"};
constexpr std::string_view kProps[] = {"building", "container", "crane",    "lamp",
                                       "fence",    "tree",      "parkedcar"};

// Returns the word's index, which callers cast straight to the enum, so table and enum must keep
// the same order and length: "town" is index 1, Theme::Town. An unknown word fails with the full
// list of choices.
template <std::size_t N>
int Choose(const Record& r, std::string_view key, const std::string_view (&words)[N]) {
  const std::string word = r.String(key);
  for (std::size_t i = 0; i < N; ++i)
    if (word == words[i]) return static_cast<int>(i);
  std::string list;
  for (std::string_view w : words) list += fmt::format("{}{}", list.empty() ? "" : ", ", w);
  r.Fail(fmt::format("{} {}={} is not one I know; use one of: {}", r.keyword(), key, word, list));
}

// Call this before the branch marks its record as seen, or the first one would be refused. Callers
// pass the flag because each kind shows its presence differently: a bool, a non-zero line or a
// filled optional.
void Once(const Record& r, bool seenBefore) {
  if (seenBefore) r.Fail(fmt::format("{} is given twice; a level has one", r.keyword()));
}

}  // namespace

LevelData LevelDataLoader::Load(const cs::FileSource& files, const std::string& path) {
  return FromRecords(RecordFile::Load(files, path));
}

LevelData LevelDataLoader::Parse(std::string_view text, const std::string& path) {
  return FromRecords(RecordFile::Parse(text, path));
}

LevelData LevelDataLoader::FromRecords(const RecordFile& file) {
  const std::vector<Record>& records = file.records();
  if (records.empty())
    throw DataError(file.path(), 1,
                    "the level file is empty; it starts with: level number=1 name=\"...\" "
                    "time=60 reward=500");
  LevelData level;
  level.path = file.path();
  const Record& first = records.front();
  if (first.keyword() != "level")
    first.Fail(
        fmt::format("a level file starts with its 'level' record "
                    "(level number=1 name=\"...\" time=60 reward=500), got '{}'",
                    first.keyword()));
  // Separate flags are needed because a marker at the origin is a valid position and looks the
  // same as one that was not given.
  bool haveStart = false, haveEnd = false;
  std::map<std::string, int, std::less<>> counts;
  for (const Record& r : records) {
    const std::string& k = r.keyword();
    const bool routePoint = k == "waypoint" || k == "route";
    const int cap = routePoint ? kMaxRoutePoints : kMaxPerKind;
    // Counted before comparing, so with a cap of 5000 the 5000th record is accepted and the 5001st
    // fails. Each keyword has its own count: roads and ramps do not share an allowance although
    // both go into `geometry`.
    if (++counts[k] > cap)
      r.Fail(fmt::format("a level holds at most {} '{}' records; this is one more", cap, k));
    if (k == "level") {
      // Compares addresses, not contents: only the front element of the vector passes, and a later
      // 'level' record fails even if it is identical. This relies on the loop going by reference.
      Once(r, &r != &first);
      r.AllowOnly({"number", "name", "time", "reward"});
      level.line = r.line();
      level.number = r.IntIn("number", 1, 99);
      level.name = r.String("name");
      // The length is in bytes, so a name made of two-byte UTF-8 letters may have at most 32 of
      // them.
      if (level.name.empty() || level.name.size() > 64)
        r.Fail("level needs a name of 1 to 64 bytes, shown on the level screens");
      level.time = static_cast<float>(r.Positive("time", kTimeLimit, "seconds"));
      level.reward = r.IntIn("reward", 0, kRewardLimit);
    } else if (k == "theme") {
      Once(r, level.themeLine != 0);
      r.AllowOnly({"kind"});
      level.theme = static_cast<LevelData::Theme>(Choose(r, "kind", kThemes));
      level.themeLine = r.line();
    } else if (k == "prop") {
      r.AllowOnly({"kind", "pos", "size", "yaw"});
      LevelData::Prop p;
      p.kind = static_cast<LevelData::PropKind>(Choose(r, "kind", kProps));
      // Assigning through the base reference fills the Box part alone and leaves the `kind` set
      // above untouched.
      static_cast<LevelData::Box&>(p) = ReadBox(r, false);
      level.props.push_back(p);
    } else if (k == "start") {
      Once(r, haveStart);
      haveStart = true;
      r.AllowOnly({"pos", "yaw"});
      level.start = {Position(r, "pos"), Yaw(r), r.line()};
    } else if (k == "end") {
      Once(r, haveEnd);
      haveEnd = true;
      r.AllowOnly({"pos"});
      level.end = {Position(r, "pos"), 0.0f, r.line()};
    } else if (k == "road" || k == "ramp" || k == "wall" || k == "kerb") {
      r.AllowOnly({"pos", "size", "yaw", "pitch", "roll"});
      LevelData::Shape s;
      static_cast<LevelData::Box&>(s) = ReadBox(r, true);
      s.kind = k == "road"   ? LevelData::ShapeKind::Road
               : k == "ramp" ? LevelData::ShapeKind::Ramp
               : k == "wall" ? LevelData::ShapeKind::Wall
                             : LevelData::ShapeKind::Kerb;
      // The exact comparison works because an absent pitch= yields exactly 0, so a forgotten pitch
      // and a written 0 are both refused.
      if (s.kind == LevelData::ShapeKind::Ramp && s.pitch == 0.0f)
        r.Fail(
            "ramp needs pitch= (degrees, not 0; negative climbs towards its +Z); "
            "a flat piece is a road");
      level.geometry.push_back(s);
    } else if (k == "checkpoint") {
      r.AllowOnly({"pos", "size", "yaw"});
      level.checkpoints.push_back(ReadBox(r, false));
    } else if (k == "fuel") {
      r.AllowOnly({"pos", "size"});
      // ReadBox also asks for yaw, but yaw= is refused for fuel, so cans always line up with the
      // world axes.
      level.fuelCans.push_back(ReadBox(r, false, LevelData::kFuelCanSize));
    } else if (k == "hurdle") {
      r.AllowOnly({"pos", "size", "yaw"});
      level.hurdles.push_back(ReadBox(r, false));
    } else if (k == "finish") {
      Once(r, level.finish.has_value());
      r.AllowOnly({"pos", "size", "yaw"});
      level.finish = ReadBox(r, false);
    } else if (k == "bay") {
      Once(r, level.bay.has_value());
      r.AllowOnly({"pos", "size", "yaw", "reverse"});
      LevelData::Bay bay;
      static_cast<LevelData::Box&>(bay) = ReadBox(r, false);
      bay.reverse = r.Bool("reverse", false);
      level.bay = bay;
    } else if (k == "gate") {
      r.AllowOnly({"pos", "yaw", "width"});
      level.gates.push_back({Position(r, "pos"), Yaw(r),
                             static_cast<float>(r.Positive("width", kSizeLimit, "metres")),
                             r.line()});
    } else if (k == "route") {
      r.AllowOnly({"pos"});
      level.arrowRoute.push_back({Position(r, "pos"), r.line()});
    } else if (k == "traffic") {
      r.AllowOnly({"pos", "size", "yaw"});
      level.traffic.push_back(ReadBox(r, false));
    } else if (k == "waypoint") {
      r.AllowOnly({"pos", "speed", "reverse"});
      level.autoplay.push_back(
          {Position(r, "pos"),
           static_cast<float>(r.NumberIn("speed", 0.0, kSpeedLimit, kDefaultSpeed, "km/h")),
           r.Bool("reverse", false), r.line()});
    } else {
      // Keep this list in step with the branches above; it is what the author of a mistyped record
      // is given.
      r.FailUnknownKeyword({"level", "theme", "prop", "start", "end", "road", "ramp", "wall",
                            "kerb", "checkpoint", "fuel", "hurdle", "finish", "bay", "gate",
                            "route", "traffic", "waypoint"});
    }
  }
  if (!haveStart)
    first.Fail("level has no start; add: start pos=x,y,z yaw=degrees (where the car begins)");
  // Has to run before the validator, which measures the end's distance from the start. A finish
  // wins over a bay when both exist, and its line is copied too, so a message about the end points
  // at a real record. With neither, `end` keeps its defaults and the validator refuses the level.
  if (!haveEnd) {
    if (level.finish)
      level.end = {level.finish->pos, 0.0f, level.finish->line};
    else if (level.bay)
      level.end = {level.bay->pos, 0.0f, level.bay->line};
  }
  LevelValidator::Check(level);
  return level;
}

// Pads to two digits: 7 gives level07.txt and 10 gives level10.txt.
std::string LevelDataLoader::PathFor(const std::string& assetDir, int number) {
  return fmt::format("{}/levels/level{:02}.txt", assetDir, number);
}

LevelData LevelDataLoader::LoadNumber(const cs::FileSource& files, const std::string& assetDir,
                                      int number) {
  LevelData level = Load(files, PathFor(assetDir, number));
  // Catches a file copied to a new name with its old number left in, which would otherwise load as
  // a valid level.
  if (level.number != number)
    throw DataError(level.path, level.line,
                    fmt::format("this file is read as level {} but says number={}; make them "
                                "agree",
                                number, level.number));
  return level;
}

}  // namespace curbside
