#pragma once
// One kind of endless track piece as read from assets/track/<name>.txt:
// plain data that EndlessTrackBuilder turns into a template. Produced whole
// by TrackPieceLoader (a file that fails its checks yields no piece).
//
// Piece space: metres, Y up; the piece is entered at the origin on a road
// whose surface is at y = 0, driving along +Z, and left at `exit` driving
// along +Z again. Pieces are placed by position only, so that is what lets
// any piece follow any other.
#include <optional>
#include <string>
#include <vector>

#include "gameplay/GameManager.h"
#include "gameplay/data/LevelData.h"

namespace curbside {

struct TrackPiece {
  struct Boss {
    GameManager::BossMode mode = GameManager::BossMode::Bridges;
    float timeToCross = 10.0f;  // seconds
    int line = 0;
  };

  std::string path;  // the file it came from
  int line = 0;      // of its 'piece' record
  std::string name;
  glm::vec3 exit{0.0f};    // where the next piece's origin goes
  float joinWidth = 0.0f;  // road width at the entry and the exit, metres
  std::optional<Boss> boss;

  std::vector<LevelData::Shape> geometry;
  LevelData::Box checkpoint;  // the piece's "CheckPoint" trigger
  LevelData::Box next;        // the trigger that places the next piece
  std::vector<LevelData::Box> fuelCans;
  std::vector<LevelData::Waypoint> waypoints;  // the driving line, in order
};

}  // namespace curbside
