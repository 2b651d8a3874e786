#pragma once
// The grass beside a course holds the car back: while the chosen car's
// centre is off every road and ramp (seen from above, with `margin` to
// spare), its speed over the ground above `grassSpeed` fades away at `rate`
// a second, so leaving the road costs time and the car cannot wander far.
// Lives on a level's root, so it acts only while that course is active.
#include <vector>

#include "gameplay/data/CourseGeometry.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace cs {
class Rigidbody;
}

namespace curbside {

class GrassDrag : public cs::Component {
 public:
  std::vector<CourseGeometry::Rect> surfaces;  // the roads and ramps
  float margin = 0.6f;                         // metres past a surface's edge still counted on it
  float grassSpeed = 25.0f / 3.6f;             // m/s the car may keep on the grass
  float rate = 2.5f;                           // 1/s, how fast the speed above it fades
  // Highest the car's origin stands (metres, world Y) when its wheels are on
  // the grass, whose top is at -0.5 m.
  static constexpr float kGroundReach = 1.0f;

  // Whether a point (x, z) is on the grass.
  bool OnGrass(glm::vec2 flat) const;

  void FixedUpdate() override;

 private:
  // The car whose body was looked up last, and that body (asked every step).
  cs::Ref<cs::GameObject> car_;
  cs::Ref<cs::Rigidbody> body_;
};

}  // namespace curbside
