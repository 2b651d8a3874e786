#pragma once
// The endless track as read from assets/track/pool.txt: how many pieces the
// game manager pools, where the first one goes, and the kinds it copies
// from (in the file's order; a kind listed twice is drawn twice as often).
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "scenes/TrackPiece.h"

namespace curbside {

struct TrackPool {
  std::string path;
  int line = 0;  // of the 'pool' record
  int amount = 10;
  glm::vec3 start{0.0f};  // world position of the first piece's entry
  // World position of the endless start marker: the car appears 5 m above
  // it, so it lies a little way into the first piece.
  glm::vec3 car{0.0f, 0.0f, 8.0f};
  std::vector<TrackPiece> templates;
};

}  // namespace curbside
