#pragma once
// The gameplay scene's data (roster, the ten levels, the endless track pool)
// read and checked once per run and reused by every later build, until a
// file under the data folder changes (its size or modification time) or the
// data folder itself does. A load that fails is not kept: the next build
// reads again and fails with the same error until the file is mended.
#include <string>
#include <vector>

#include "gameplay/data/LevelData.h"
#include "gameplay/data/RosterDataLoader.h"
#include "scenes/TrackPool.h"

namespace curbside {

struct GameData {
  RosterData roster;
  std::vector<LevelData> levels;  // levels[n - 1] is level n
  TrackPool track;
};

class GameDataCache {
 public:
  GameDataCache() = delete;

  // The data of `dataDir`; throws DataError as the loaders do.
  static const GameData& Get(const std::string& dataDir);
  // How many times the files were read and checked this run (tests).
  static int loads();
};

}  // namespace curbside
