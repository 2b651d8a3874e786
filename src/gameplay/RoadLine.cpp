/*
 * Builds the road's middle line and answers distance queries on it. The course's pieces are
 * chained end to end into points, near-duplicates are merged, and the result is rebuilt with bends
 * around the hurdles. Distances are measured flat in x/z, while heights are carried along and
 * interpolated. The bending step uses the projection and lookup of the unbent line, so the
 * distance table must exist before it runs.
 */
#include "gameplay/RoadLine.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "gameplay/data/CourseGeometry.h"

namespace curbside {

namespace {

glm::vec2 Flat(glm::vec3 p) {
  return {p.x, p.z};
}

}  // namespace

// Fills along_ with one running distance per point, so both vectors share their indices and along_
// never decreases. Points (0,0,0), (0,2,10), (5,2,10) give 0, 10, 15: the 2 m climb adds nothing.
RoadLine::RoadLine(std::vector<glm::vec3> points) : points_(std::move(points)) {
  along_.reserve(points_.size());
  float at = 0.0f;
  for (std::size_t i = 0; i < points_.size(); ++i) {
    if (i > 0) at += glm::distance(Flat(points_[i - 1]), Flat(points_[i]));
    along_.push_back(at);
  }
}

RoadLine RoadLine::FromCourse(const LevelData& data) {
  struct Piece {
    glm::vec3 a, b;  // the two ends of its middle line, on its top
    float width;
  };
  std::vector<Piece> pieces;
  for (const LevelData::Shape& s : data.geometry) {
    if (s.kind != LevelData::ShapeKind::Road && s.kind != LevelData::ShapeKind::Ramp) continue;
    const glm::quat q = s.Rotation();
    // Both offsets turn with the piece, so a ramp's ends lie on its sloping top. An unrotated
    // piece of size (8, 0.2, 20) at the origin runs from (0, 0.1, -10) to (0, 0.1, 10).
    const glm::vec3 up = q * glm::vec3(0.0f, s.size.y * 0.5f, 0.0f);
    const glm::vec3 half = q * glm::vec3(0.0f, 0.0f, s.size.z * 0.5f);
    pieces.push_back({s.pos + up - half, s.pos + up + half, s.size.x});
  }
  std::vector<glm::vec3> line;
  // The first piece: the one under the start marker (else the first listed).
  std::size_t first = 0;
  {
    // Counts just roads and ramps, as the loop above does, so k is also the index into pieces; the
    // two filters must stay the same.
    std::size_t k = 0;
    for (const LevelData::Shape& s : data.geometry) {
      if (s.kind != LevelData::ShapeKind::Road && s.kind != LevelData::ShapeKind::Ramp) continue;
      if (CourseGeometry::Contains(CourseGeometry::Footprint(s), Flat(data.start.pos), 0.0f)) {
        first = k;
        break;
      }
      ++k;
    }
  }
  if (pieces.empty()) return {};
  const glm::vec2 start = Flat(data.start.pos);
  glm::vec2 exit(0.0f);
  // The listed order is taken as the driving order: pieces before the first one are never visited.
  for (std::size_t i = first; i < pieces.size(); ++i) {
    Piece p = pieces[i];
    if (i == first) {
      // Driven away from the start: the end farther from it is the exit,
      // and the line begins under the car.
      if (glm::distance(Flat(p.a), start) > glm::distance(Flat(p.b), start)) std::swap(p.a, p.b);
      const glm::vec2 along = glm::normalize(Flat(p.b) - Flat(p.a));
      // Metres from the entry end to the start marker, kept within the piece. With ends at z = 0
      // and 20 and the marker at 15, the ends swap, t is 5 and the line begins at z = 15.
      const float t =
          std::clamp(glm::dot(start - Flat(p.a), along), 0.0f, glm::distance(Flat(p.a), Flat(p.b)));
      const float span = std::max(1e-3f, glm::distance(Flat(p.a), Flat(p.b)));
      line.push_back(p.a + (p.b - p.a) * (t / span));
      line.push_back(p.b);
      exit = Flat(p.b);
      continue;
    }
    if (glm::distance(Flat(p.b), exit) < glm::distance(Flat(p.a), exit)) std::swap(p.a, p.b);
    // A skipped piece leaves exit unchanged, so the next one is still measured from the last piece
    // that joined.
    if (glm::distance(Flat(p.a), exit) > p.width) continue;  // not on the chain
    line.push_back(p.a);
    line.push_back(p.b);
    exit = Flat(p.b);
  }
  // Joins meet within centimetres: one point for both.
  std::vector<glm::vec3> merged;
  for (const glm::vec3& p : line)
    if (merged.empty() || glm::distance(Flat(merged.back()), Flat(p)) > 0.05f) merged.push_back(p);
  return RoadLine(std::move(merged)).AroundHurdles(data);
}

// Every detour is measured on this unbent line, so one hurdle's bend does not shift where another
// is placed.
RoadLine RoadLine::AroundHurdles(const LevelData& data) const {
  if (empty() || data.hurdles.empty()) return *this;
  struct Detour {
    float along;       // metres down the line of the hurdle
    glm::vec2 offset;  // from the line to the middle of the open lane
  };
  std::vector<Detour> detours;
  for (const LevelData::Box& h : data.hurdles) {
    const glm::vec2 at = Flat(h.pos);
    for (const LevelData::Shape& s : data.geometry) {
      if (s.kind != LevelData::ShapeKind::Road && s.kind != LevelData::ShapeKind::Ramp) continue;
      const CourseGeometry::Rect road = CourseGeometry::Footprint(s);
      if (!CourseGeometry::Contains(road, at, 0.0f)) continue;
      // The hurdle's extent across the road; the open lane is the wider side.
      const glm::vec2 across = CourseGeometry::Extent(road, CourseGeometry::Footprint(h), 0);
      // Widths left free on each side. On a road of half-width 4 with a hurdle from -1 to 3, left
      // is 3 and right is 1, so the middle is -2.5. Equal sides take the right.
      const float left = across.x + road.half.x, right = road.half.x - across.y;
      const float middle =
          left > right ? (-road.half.x + across.x) * 0.5f : (across.y + road.half.x) * 0.5f;
      const float along = Project(h.pos);
      const glm::vec3 on = PointAt(along);
      const glm::vec2 laneMiddle = road.center + road.axisX * middle +
                                   road.axisZ * glm::dot(Flat(on) - road.center, road.axisZ);
      detours.push_back({along, laneMiddle - Flat(on)});
      // The first piece containing the hurdle's centre settles it, giving at most one detour per
      // hurdle.
      break;
    }
  }
  if (detours.empty()) return *this;
  // The line moves over to the lane from kLeadIn before the hurdle, holds
  // the lane kHold either side of it and comes back over kLeadOut.
  constexpr float kLeadIn = 15.0f, kHold = 5.0f, kLeadOut = 12.0f, kStep = 2.0f;
  // The original points stay among the 2 m samples, so corners and the line's end are kept
  // exactly.
  std::vector<float> at(along_);
  for (float a = 0.0f; a < length(); a += kStep) at.push_back(a);
  std::sort(at.begin(), at.end());
  std::vector<glm::vec3> moved;
  for (float a : at) {
    glm::vec3 p = PointAt(a);
    for (const Detour& d : detours) {
      // For a hurdle at 50 m, the weight is 0 at 30, about 0.67 at 40, 1 from 45 to 55, 0.75 at 58
      // and 0 again from 67.
      const float from = d.along - a;  // > 0 before the hurdle
      float w = 0.0f;
      if (std::abs(from) <= kHold)
        w = 1.0f;
      else if (from > 0.0f && from < kHold + kLeadIn)
        w = 1.0f - (from - kHold) / kLeadIn;
      else if (from < 0.0f && -from < kHold + kLeadOut)
        w = 1.0f - (-from - kHold) / kLeadOut;
      p += glm::vec3(d.offset.x, 0.0f, d.offset.y) * w;
    }
    if (moved.empty() || glm::distance(Flat(moved.back()), Flat(p)) > 0.05f) moved.push_back(p);
  }
  return RoadLine(std::move(moved));
}

float RoadLine::Project(glm::vec3 p, float from, float to) const {
  if (points_.empty()) return 0.0f;
  if (points_.size() == 1) return 0.0f;
  from = std::clamp(from, 0.0f, length());
  // Clamped against the already clamped from, so a reversed window shrinks to one spot instead of
  // giving std::clamp crossed bounds.
  to = std::clamp(to, from, length());
  const glm::vec2 q = Flat(p);
  float best = std::numeric_limits<float>::max();
  float bestAlong = from;
  for (std::size_t i = 0; i + 1 < points_.size(); ++i) {
    if (along_[i + 1] < from || along_[i] > to) continue;
    const glm::vec2 a = Flat(points_[i]), b = Flat(points_[i + 1]);
    const float span = along_[i + 1] - along_[i];
    float t = span > 0.0f ? glm::dot(q - a, b - a) / (span * span) : 0.0f;
    // Limits t to the part of the segment inside the window. On a segment from 10 to 20 with from
    // at 14, lo is 0.4, so a point beside 12 projects to 14.
    const float lo = span > 0.0f ? (from - along_[i]) / span : 0.0f;
    const float hi = span > 0.0f ? (to - along_[i]) / span : 1.0f;
    t = std::clamp(t, std::max(0.0f, lo), std::min(1.0f, hi));
    const float d = glm::distance(q, a + (b - a) * t);
    // Strictly less, so of equally near spots the earliest along the line wins.
    if (d < best) {
      best = d;
      bestAlong = along_[i] + span * t;
    }
  }
  return bestAlong;
}

// Takes the first segment ending at or beyond the distance and interpolates, height included. With
// distances 0, 10, 15, asking for 12 gives the second segment at t = 0.4. An empty line gives the
// origin.
glm::vec3 RoadLine::PointAt(float along) const {
  if (points_.empty()) return glm::vec3(0.0f);
  if (along <= 0.0f) return points_.front();
  for (std::size_t i = 0; i + 1 < points_.size(); ++i) {
    if (along > along_[i + 1]) continue;
    const float span = along_[i + 1] - along_[i];
    const float t = span > 0.0f ? (along - along_[i]) / span : 0.0f;
    return points_[i] + (points_[i + 1] - points_[i]) * t;
  }
  return points_.back();
}

}  // namespace curbside
