#include "scenes/GameDataCache.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include <fmt/format.h>

#include "gameplay/data/LevelDataLoader.h"
#include "gameplay/data/MissionDataLoader.h"
#include "platform/engine/Engine.h"
#include "scenes/TrackPieceLoader.h"

namespace curbside {
namespace fs = std::filesystem;

namespace {

// Names, sizes and modification times of every data file the scene reads.
std::string Fingerprint(const std::string& dataDir) {
  std::string out;
  for (const char* folder : {"cars", "levels", "track", "missions"}) {
    std::error_code ec;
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

GameDataCache& GameDataCache::Of(cs::Engine& engine) {
  return engine.GetOrAddSubsystem<GameDataCache>();
}

const GameData& GameDataCache::Get(const std::string& dataDir) {
  std::string fingerprint = Fingerprint(dataDir);
  if (data_ && dataDir_ == dataDir && fingerprint_ == fingerprint) return *data_;
  data_.reset();
  auto data = std::make_unique<GameData>();
  ++loads_;
  data->roster = RosterDataLoader::Load(RosterDataLoader::PathFor(dataDir));
  for (int n = 1; n <= LevelDataLoader::kLevelCount; ++n)
    data->levels.push_back(LevelDataLoader::LoadNumber(dataDir, n));
  data->track = TrackPieceLoader::LoadPool(dataDir);
  data->missions = MissionDataLoader::Load(MissionDataLoader::PathFor(dataDir));
  MissionDataLoader::CheckAgainstCourses(data->missions, data->levels);
  dataDir_ = dataDir;
  fingerprint_ = std::move(fingerprint);
  data_ = std::move(data);
  return *data_;
}

}  // namespace curbside
