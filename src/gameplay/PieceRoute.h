#pragma once
// The driving line through one endless track piece, in the piece's own
// metres (entry at the origin, driving along +Z), in driving order. Sits on
// the piece's root; the endless driver turns it into world points when the
// piece is placed.
#include <vector>

#include "gameplay/DriveRoute.h"
#include "platform/engine/Component.h"

namespace curbside {

class PieceRoute : public cs::Component {
 public:
  std::vector<DriveWaypoint> waypoints;
};

}  // namespace curbside
