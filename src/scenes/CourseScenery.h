#pragma once
// A course's theme made into objects under its root: the sky, sun and fog (a
// WorldLook), the ground's look (a LevelTheme lent to the shared ground while
// the course is active), the grass that slows a car off the road (GrassDrag),
// the scenery placed along the roads for the theme (firs, buildings, lamps,
// parked cars, containers and cranes), the level's own props, and a barrier
// closing each road end the course does not go on from.
//
// Generated scenery keeps kSceneryClearance off every road and ramp, so it
// stays off the chase camera's line through the bends; it is placed from a
// fixed hash of the level number, so a course looks the same every run.
#include <vector>

#include "gameplay/data/LevelData.h"
#include "scenes/RoadStrip.h"

namespace cs {
class GameObject;
class MeshRenderer;
}  // namespace cs

namespace curbside {

class CourseScenery {
 public:
  // Metres between generated scenery and the nearest drivable piece.
  static constexpr float kSceneryClearance = 8.0f;

  CourseScenery() = delete;

  // `ground`: the scene's shared ground renderer (may be null). `strips`:
  // the course's bends (RoadStrip), whose verges follow them as one slope.
  static void Build(cs::GameObject& root, const LevelData& data, cs::MeshRenderer* ground,
                    const std::vector<RoadStrip>& strips = {});
};

}  // namespace curbside
