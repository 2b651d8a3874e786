#pragma once
// The gameplay scene's data (roster, the ten levels, the endless track pool,
// the taxi missions)
// read and checked once and reused by every later build, until a file under
// the data folder changes (its size or modification time) or the data folder
// itself does. A load that fails is not kept: the next build reads again and
// fails with the same error until the file is mended. The game's cache is
// the engine's (Of), so each engine reads its data afresh.
#include <memory>
#include <string>
#include <vector>

#include "gameplay/data/LevelData.h"
#include "gameplay/data/MissionData.h"
#include "gameplay/data/RosterDataLoader.h"
#include "platform/engine/EngineSubsystem.h"
#include "scenes/TrackPool.h"

namespace cs {
class Engine;
class FileSource;
}  // namespace cs

namespace curbside {

struct GameData {
  RosterData roster;
  std::vector<LevelData> levels;  // levels[n - 1] is level n
  TrackPool track;
  std::vector<MissionData> missions;  // by mode, then level
};

class GameDataCache final : public cs::EngineSubsystem {
 public:
  // The engine's cache, made on first use.
  static GameDataCache& Of(cs::Engine& engine);

  // The data of `dataDir`, read from `files`; throws DataError as the
  // loaders do. Valid until the next Get.
  const GameData& Get(const cs::FileSource& files, const std::string& dataDir);
  // How many times the files were read and checked (tests).
  int loads() const { return loads_; }

 private:
  std::string dataDir_;
  std::string fingerprint_;
  std::unique_ptr<GameData> data_;
  int loads_ = 0;
};

}  // namespace curbside
