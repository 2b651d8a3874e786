#pragma once
// The line a driver follows through a level, in driving order: through every
// checkpoint, around the hurdles, past the fuel cans, to the finish or into
// the bay. Sits on the level object; the built-in driver reads it.
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"

namespace curbside {

struct DriveWaypoint {
  glm::vec3 position{0.0f};  // world metres
  float speedKmh = 60.0f;    // speed to hold towards this point
  bool reverse = false;      // back towards it (reversing into a bay)
};

class DriveRoute : public cs::Component {
 public:
  std::vector<DriveWaypoint> waypoints;
};

}  // namespace curbside
