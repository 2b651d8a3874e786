/*
 * Keeps one loaded set of game data for the process, keyed by folder path and a text fingerprint
 * of its files. Get recomputes the fingerprint on every call and runs the loaders only when either
 * key differs or nothing is held.
 */
#include "scenes/GameDataCache.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include <fmt/format.h>

#include "gameplay/data/LevelDataLoader.h"
#include "scenes/TrackPieceLoader.h"

namespace curbside {
namespace fs = std::filesystem;

namespace {

struct Cached {
  std::string dataDir;
  std::string fingerprint;
  std::unique_ptr<GameData> data;
  int loads = 0;
};

Cached& State() {
  static Cached cached;
  return cached;
}

// Names, sizes and modification times of every data file the scene reads.
std::string Fingerprint(const std::string& dataDir) {
  std::string out;
  for (const char* folder : {"cars", "levels", "track"}) {
    std::error_code ec;
    // A folder that can't be opened sets the error code, so the loop is skipped and it adds
    // nothing.
    for (fs::directory_iterator it(fs::path(dataDir) / folder, ec), end; !ec && it != end;
         it.increment(ec)) {
      std::error_code statError;
      const auto size = fs::file_size(it->path(), statError);
      const auto time = fs::last_write_time(it->path(), statError);
      out += fmt::format("{}|{}|{}\n", it->path().string(), statError ? 0 : size,
                         statError ? 0 : time.time_since_epoch().count());
    }
  }
  return out;
}

}  // namespace

const GameData& GameDataCache::Get(const std::string& dataDir) {
  Cached& cached = State();
  std::string fingerprint = Fingerprint(dataDir);
  if (cached.data && cached.dataDir == dataDir && cached.fingerprint == fingerprint)
    return *cached.data;
  // Dropped before loading, so a loader that throws leaves nothing to match next time. References
  // returned earlier end here too.
  cached.data.reset();
  auto data = std::make_unique<GameData>();
  // Counted before the loaders run, so a failed attempt counts as well.
  ++cached.loads;
  data->roster = RosterDataLoader::Load(RosterDataLoader::PathFor(dataDir));
  for (int n = 1; n <= LevelDataLoader::kLevelCount; ++n)
    data->levels.push_back(LevelDataLoader::LoadNumber(dataDir, n));
  data->track = TrackPieceLoader::LoadPool(dataDir);
  // The fingerprint stored was taken before reading, so a file changed during the load causes a
  // reload on the next call.
  cached.dataDir = dataDir;
  cached.fingerprint = std::move(fingerprint);
  cached.data = std::move(data);
  return *cached.data;
}

int GameDataCache::loads() {
  return State().loads;
}

}  // namespace curbside
