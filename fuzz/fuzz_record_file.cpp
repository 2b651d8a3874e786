// libFuzzer target for the data-file reader: arbitrary bytes go through the
// record parser and then the level, roster and mission loaders with all
// their checks (a mission file that loads is also checked against the
// level the same bytes made, when they made one).
// The only acceptable failure is a DataError naming the file; anything else
// (a crash, another exception, a sanitizer report) is a bug.
//
//   fuzz_record_file -max_total_time=60 corpus/ ../assets/levels ../assets/cars ../assets/missions
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gameplay/data/DataError.h"
#include "gameplay/data/LevelDataLoader.h"
#include "gameplay/data/MissionDataLoader.h"
#include "gameplay/data/RecordFile.h"
#include "gameplay/data/RosterDataLoader.h"

namespace {

constexpr std::string_view kPath = "fuzz/input.txt";

void RequireNamed(const curbside::DataError& e) {
  // Every message starts with the path, and a line when there is one.
  if (std::string_view(e.what()).substr(0, kPath.size()) != kPath || e.line() < 0) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    curbside::RecordFile file = curbside::RecordFile::Parse(text, std::string(kPath));
    for (const curbside::Record& r : file.records())
      if (r.line() < 1 || r.keyword().empty()) __builtin_trap();
    std::vector<curbside::LevelData> courses;
    try {
      curbside::LevelData level = curbside::LevelDataLoader::FromRecords(file);
      // A level that loads has what the scene builder relies on.
      if (level.autoplay.size() < 2 || (!level.finish && !level.bay) || !(level.time > 0.0f))
        __builtin_trap();
      courses.push_back(std::move(level));
    } catch (const curbside::DataError& e) {
      RequireNamed(e);
    }
    try {
      const auto missions = curbside::MissionDataLoader::FromRecords(file);
      // A mission file that loads has every level of every mode, each with
      // a fare whose drop-off follows its pick-up.
      if (missions.size() != 30) __builtin_trap();
      for (const auto& m : missions)
        if (m.fares.empty() || m.fares.front().dropoff <= m.fares.front().pickup ||
            !(m.time > 0.0f) || (m.mode == 3) != (m.bayWidth > 0.0f))
          __builtin_trap();
      curbside::MissionDataLoader::CheckAgainstCourses(missions, courses);
    } catch (const curbside::DataError& e) {
      RequireNamed(e);
    }
    try {
      curbside::RosterData roster = curbside::RosterDataLoader::FromRecords(file);
      if (roster.cars.empty() || !roster.cars[0].endless) __builtin_trap();
    } catch (const curbside::DataError& e) {
      RequireNamed(e);
    }
  } catch (const curbside::DataError& e) {
    RequireNamed(e);
  }
  return 0;
}
