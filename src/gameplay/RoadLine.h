#pragma once
// The middle line of a course's road, seen from above, in driving order: a
// polyline through the drivable pieces (roads and ramps) from the one the
// start marker stands on, each piece entered at the end nearer the last
// one's exit. Plain value, in world metres (y is the road's top), built
// once per course load; the guide arrow aims along it.
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "gameplay/data/LevelData.h"

namespace curbside {

class RoadLine {
 public:
  RoadLine() = default;
  explicit RoadLine(std::vector<glm::vec3> points);

  // The course's road line. Pieces that do not join the chain (their near
  // end farther than their width from the last exit) are left out.
  static RoadLine FromCourse(const LevelData& data);

  const std::vector<glm::vec3>& points() const { return points_; }
  bool empty() const { return points_.size() < 2; }
  float length() const { return along_.empty() ? 0.0f : along_.back(); }

  // Distance along the line, metres from its first point, of the line's
  // nearest point to `p` (x/z) between `from` and `to` along it.
  float Project(glm::vec3 p, float from, float to) const;
  float Project(glm::vec3 p) const { return Project(p, 0.0f, length()); }
  // The point `along` metres down the line (clamped to its ends).
  glm::vec3 PointAt(float along) const;

 private:
  // This line moved over to the open lane beside each of `data`'s hurdles.
  RoadLine AroundHurdles(const LevelData& data) const;

  std::vector<glm::vec3> points_;
  std::vector<float> along_;  // metres from the first point, per point
};

}  // namespace curbside
