// libFuzzer target for the data-file reader: arbitrary bytes go through the
// record parser and then the level and roster loaders with all their checks.
// The only acceptable failure is a DataError naming the file; anything else
// (a crash, another exception, a sanitizer report) is a bug.
//
//   fuzz_record_file -max_total_time=60 corpus/ ../assets/levels ../assets/cars
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "gameplay/data/DataError.h"
#include "gameplay/data/LevelDataLoader.h"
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
    try {
      curbside::LevelData level = curbside::LevelDataLoader::FromRecords(file);
      // A level that loads has what the scene builder relies on.
      if (level.autoplay.size() < 2 || (!level.finish && !level.bay) || !(level.time > 0.0f))
        __builtin_trap();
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
