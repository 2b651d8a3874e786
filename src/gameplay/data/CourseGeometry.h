#pragma once
// Plan-view (x/z) geometry of a course, for the level checks: the footprint
// of a box seen from above, whether a point stands on it, and distances
// between the autoplay route and course items. Metres; angles as in
// LevelData. Stateless.
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "gameplay/data/LevelData.h"

namespace curbside {

class CourseGeometry {
 public:
  // An oriented rectangle in the x/z plane. `axisX` and `axisZ` are the unit
  // directions of the box's yawed X and Z axes; `half` the half extents
  // along them (pitch and roll widen or shorten them as seen from above).
  struct Rect {
    glm::vec2 center{0.0f};
    glm::vec2 axisX{1.0f, 0.0f};
    glm::vec2 axisZ{0.0f, 1.0f};
    glm::vec2 half{0.5f};
  };

  CourseGeometry() = delete;

  static glm::vec2 Flat(glm::vec3 p) { return {p.x, p.z}; }
  static Rect Footprint(const LevelData::Box& box);
  // `p` in the rectangle's frame: (along axisX, along axisZ) from the centre.
  static glm::vec2 ToLocal(const Rect& r, glm::vec2 p);
  static bool Contains(const Rect& r, glm::vec2 p, float margin);
  // Shortest distance between the segment a-b and the rectangle; 0 when they
  // touch or overlap.
  static float Distance(const Rect& r, glm::vec2 a, glm::vec2 b);
  // Shortest distance between two rectangles; 0 when they touch or overlap.
  static float Distance(const Rect& a, const Rect& b);
  // Whether two rectangles come closer than `reach`: Distance(a, b) < reach,
  // but pairs whose bounding circles are that far apart are turned down at
  // once (most pairs of a course are).
  static bool Within(const Rect& a, const Rect& b, float reach);
  // Interval covered by `other` along r's X axis (axis 0) or Z axis (1),
  // in r's frame.
  static glm::vec2 Extent(const Rect& r, const Rect& other, int axis);
  // Shortest distance from `p` to the polyline through `points`.
  static float DistanceToPolyline(glm::vec2 p, const std::vector<glm::vec2>& points);
  // Distance along the polyline to where it first comes within `reach` of
  // `p`, looking only at the part from `fromAlong` on; -1 when it never does.
  // Checks that points are listed in driving order.
  static float FirstPassWithin(glm::vec2 p, const std::vector<glm::vec2>& points, float reach,
                               float fromAlong);
};

}  // namespace curbside
