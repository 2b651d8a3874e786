/*
 * Measures boxes, points and routes as seen from above, with height dropped. Footprint turns a box
 * into an oriented rectangle, and ToLocal moves points into its frame, where containment and
 * overlap become comparisons against the half extents. The rectangle-to-rectangle Distance is
 * built on the segment version, and the polyline functions share PointSegmentDistance. ToLocal
 * uses plain dot products, so axisX and axisZ must be perpendicular unit vectors.
 */
#include "gameplay/data/CourseGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

namespace curbside {

namespace {

// When given, t receives the nearest point's position as a fraction of a-b. A segment of zero
// length is measured as the point a, which avoids dividing by zero.
float PointSegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b, float* t = nullptr) {
  glm::vec2 ab = b - a;
  float len2 = glm::dot(ab, ab);
  float s = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  if (t) *t = s;
  return glm::length(p - (a + s * ab));
}

// The corners run round the outline, so neighbours in the array bound an edge. The
// rectangle-to-rectangle Distance depends on this; another order would give it diagonals.
std::array<glm::vec2, 4> Corners(const CourseGeometry::Rect& r) {
  glm::vec2 x = r.axisX * r.half.x;
  glm::vec2 z = r.axisZ * r.half.y;
  return {r.center + x + z, r.center + x - z, r.center - x - z, r.center - x + z};
}

}  // namespace

CourseGeometry::Rect CourseGeometry::Footprint(const LevelData::Box& box) {
  Rect r;
  r.center = Flat(box.pos);
  float yaw = glm::radians(box.yaw);
  // Yaw about +Y takes +X to (cos, 0, -sin) and +Z to (sin, 0, cos).
  r.axisX = {std::cos(yaw), -std::sin(yaw)};
  r.axisZ = {std::sin(yaw), std::cos(yaw)};
  glm::quat q = box.Rotation();
  glm::vec3 h = box.size * 0.5f;
  glm::vec2 half(0.0f);
  // A tilted box reaches as far as its outermost corner, so all eight are rotated and projected on
  // the yawed axes. With size z = 10, no height and pitch 60, half.y becomes 5 * cos 60 = 2.5.
  for (int sx = -1; sx <= 1; sx += 2)
    for (int sy = -1; sy <= 1; sy += 2)
      for (int sz = -1; sz <= 1; sz += 2) {
        glm::vec3 c = q * glm::vec3(sx * h.x, sy * h.y, sz * h.z);
        glm::vec2 flat(c.x, c.z);
        half.x = std::max(half.x, std::fabs(glm::dot(flat, r.axisX)));
        half.y = std::max(half.y, std::fabs(glm::dot(flat, r.axisZ)));
      }
  r.half = half;
  return r;
}

glm::vec2 CourseGeometry::ToLocal(const Rect& r, glm::vec2 p) {
  glm::vec2 d = p - r.center;
  return {glm::dot(d, r.axisX), glm::dot(d, r.axisZ)};
}

bool CourseGeometry::Contains(const Rect& r, glm::vec2 p, float margin) {
  glm::vec2 l = ToLocal(r, p);
  return std::fabs(l.x) <= r.half.x + margin && std::fabs(l.y) <= r.half.y + margin;
}

float CourseGeometry::Distance(const Rect& r, glm::vec2 a, glm::vec2 b) {
  glm::vec2 la = ToLocal(r, a);
  glm::vec2 lb = ToLocal(r, b);
  // Clip the segment against the axis-aligned box in r's frame (Liang-Barsky).
  float t0 = 0.0f, t1 = 1.0f;
  glm::vec2 d = lb - la;
  bool hit = true;
  for (int axis = 0; axis < 2 && hit; ++axis) {
    float lo = -r.half[axis] - la[axis];
    float hi = r.half[axis] - la[axis];
    // A segment parallel to this pair of sides never crosses them, and dividing by zero must be
    // avoided: it either lies between them or misses.
    if (d[axis] == 0.0f) {
      if (lo > 0.0f || hi < 0.0f) hit = false;
      continue;
    }
    float e0 = lo / d[axis], e1 = hi / d[axis];
    if (e0 > e1) std::swap(e0, e1);
    t0 = std::max(t0, e0);
    t1 = std::min(t1, e1);
    if (t0 > t1) hit = false;
  }
  if (hit) return 0.0f;
  // Apart: the closest pair has an endpoint of the segment or a corner of
  // the rectangle at one end.
  auto toBox = [&](glm::vec2 p) {
    glm::vec2 q(std::max(std::fabs(p.x) - r.half.x, 0.0f),
                std::max(std::fabs(p.y) - r.half.y, 0.0f));
    return glm::length(q);
  };
  float best = std::min(toBox(la), toBox(lb));
  for (glm::vec2 c : Corners(r)) best = std::min(best, PointSegmentDistance(c, a, b));
  return best;
}

float CourseGeometry::Distance(const Rect& a, const Rect& b) {
  // The loop below walks only b's outline, which stays clear of a when a lies wholly inside b; the
  // centre test catches that case.
  if (Contains(a, b.center, 0.0f) || Contains(b, a.center, 0.0f)) return 0.0f;
  const std::array<glm::vec2, 4> c = Corners(b);
  float best = std::numeric_limits<float>::max();
  for (int i = 0; i < 4; ++i) best = std::min(best, Distance(a, c[i], c[(i + 1) % 4]));
  return best;
}

bool CourseGeometry::Within(const Rect& a, const Rect& b, float reach) {
  const float apart = glm::length(a.half) + glm::length(b.half) + reach;
  const glm::vec2 gap = b.center - a.center;
  if (glm::dot(gap, gap) >= apart * apart) return false;
  return Distance(a, b) < reach;
}

glm::vec2 CourseGeometry::Extent(const Rect& r, const Rect& other, int axis) {
  glm::vec2 out(std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest());
  for (glm::vec2 c : Corners(other)) {
    float v = ToLocal(r, c)[axis];
    out.x = std::min(out.x, v);
    out.y = std::max(out.y, v);
  }
  return out;
}

float CourseGeometry::DistanceToPolyline(glm::vec2 p, const std::vector<glm::vec2>& points) {
  float best = std::numeric_limits<float>::max();
  for (std::size_t i = 0; i < points.size(); ++i) {
    // The last point is paired with itself, so a list of one point still gets measured; an empty
    // list returns the largest float.
    glm::vec2 b = i + 1 < points.size() ? points[i + 1] : points[i];
    best = std::min(best, PointSegmentDistance(p, points[i], b));
  }
  return best;
}

float CourseGeometry::FirstPassWithin(glm::vec2 p, const std::vector<glm::vec2>& points,
                                      float reach, float fromAlong) {
  float travelled = 0.0f;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    glm::vec2 a = points[i], b = points[i + 1];
    float len = glm::length(b - a);
    float segmentStart = travelled;
    travelled += len;
    if (travelled < fromAlong) continue;
    // The part before fromAlong is cut off: on a segment running from 20 m to 30 m with fromAlong
    // 24, a moves 0.4 of the way, len becomes 6 and segmentStart 24.
    if (segmentStart < fromAlong && len > 0.0f) {
      a += (b - a) * ((fromAlong - segmentStart) / len);
      len = travelled - fromAlong;
      segmentStart = fromAlong;
    }
    float t = 0.0f;
    // What comes back is the nearest point on the first segment within reach, not the place where
    // the reach is entered.
    if (PointSegmentDistance(p, a, b, &t) <= reach) return segmentStart + t * len;
  }
  if (points.size() == 1 && glm::length(p - points[0]) <= reach) return 0.0f;
  return -1.0f;
}

}  // namespace curbside
