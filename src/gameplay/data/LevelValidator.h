#pragma once
// The checks a level must pass before the scene is built from it. Throws
// DataError naming the file and the line of the offending record (the
// 'level' record for what is missing from the whole file).
//
// - a finish or a bay, and at least one road or ramp to drive on;
// - start, end, checkpoints, fuel cans, hurdles, finish and bay stand on a
//   road or ramp (their centre inside its plan-view footprint, kOnRoad margin);
// - every hurdle leaves a clear lane of at least kClearLane across the road
//   it stands on, counting the other hurdles and walls beside it;
// - the end marker lies away from the start (the progress bar divides by
//   that distance);
// - the autoplay route: at least two waypoints, kMinWaypointGap apart, each
//   on a road; it starts within kStartReach of the start, drives through
//   every checkpoint and fuel can (and the finish when a bay follows it),
//   keeps kHurdleClearance from every hurdle, and ends inside the bay, or
//   else the finish;
// - the guide arrow has at least one point, each within kArrowReach of the
//   autoplay route and in the route's order.
#include "gameplay/data/LevelData.h"

namespace curbside {

class LevelValidator {
 public:
  // Metres.
  static constexpr float kOnRoad = 1.0f;
  static constexpr float kClearLane = 4.0f;
  static constexpr float kMinEndDistance = 1.0f;
  static constexpr float kMinWaypointGap = 0.5f;
  static constexpr float kWaypointOnRoad = 2.0f;
  static constexpr float kStartReach = 6.0f;
  static constexpr float kEndMargin = 0.5f;
  // Half the car's width (0.9 m) plus room for the driver's line.
  static constexpr float kHurdleClearance = 1.4f;
  static constexpr float kArrowReach = 4.0f;
  // Metres a prop's footprint keeps off every road and ramp.
  static constexpr float kPropClearance = 0.5f;

  LevelValidator() = delete;

  static void Check(const LevelData& level);
};

}  // namespace curbside
