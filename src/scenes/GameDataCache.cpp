/*
 * Keeps one loaded set of game data per engine and decides on each Get whether it still holds. Get
 * compares the folder and a fingerprint of the files with those of the last successful load, and
 * on a mismatch runs the loaders again.
 */
#include "scenes/GameDataCache.h"

#include <memory>

#include <fmt/format.h>

#include "gameplay/data/LevelDataLoader.h"
#include "gameplay/data/MissionDataLoader.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FileSource.h"
#include "scenes/TrackPieceLoader.h"

namespace curbside {

namespace {

// Names, sizes and change stamps of every data file the scene reads.
std::string Fingerprint(const cs::FileSource& files, const std::string& dataDir) {
  // One line per file, so adding, removing or renaming a file changes the result as well. The
  // order of List matters too, as the strings are compared whole.
  std::string out;
  for (const char* folder : {"cars", "levels", "track", "missions"}) {
    const std::string dir = dataDir + "/" + folder;
    for (const std::string& name : files.List(dir)) {
      const std::string path = dir + "/" + name;
      const cs::FileFacts facts = files.Stat(path);
      out += fmt::format("{}|{}|{}\n", path, facts.size, facts.changed);
    }
  }
  return out;
}

}  // namespace

GameDataCache& GameDataCache::Of(cs::Engine& engine) {
  return engine.GetOrAddSubsystem<GameDataCache>();
}

const GameData& GameDataCache::Get(const cs::FileSource& files, const std::string& dataDir) {
  // Taken before loading: a file changed during the load then differs at the next Get and is read
  // again.
  std::string fingerprint = Fingerprint(files, dataDir);
  if (data_ && dataDir_ == dataDir && fingerprint_ == fingerprint) return *data_;
  // Dropped first, so if a loader throws, data_ stays null and the next Get cannot match the old
  // fingerprint.
  data_.reset();
  auto data = std::make_unique<GameData>();
  // Counts failed attempts too.
  ++loads_;
  data->roster = RosterDataLoader::Load(files, RosterDataLoader::PathFor(dataDir));
  for (int n = 1; n <= LevelDataLoader::kLevelCount; ++n)
    data->levels.push_back(LevelDataLoader::LoadNumber(files, dataDir, n));
  data->track = TrackPieceLoader::LoadPool(files, dataDir);
  data->missions = MissionDataLoader::Load(files, MissionDataLoader::PathFor(dataDir));
  MissionDataLoader::CheckAgainstCourses(data->missions, data->levels);
  dataDir_ = dataDir;
  fingerprint_ = std::move(fingerprint);
  data_ = std::move(data);
  return *data_;
}

}  // namespace curbside
