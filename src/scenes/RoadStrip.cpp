#include "scenes/RoadStrip.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include <glm/gtc/constants.hpp>

#include "gameplay/data/CourseGeometry.h"

namespace curbside {

namespace {

constexpr float kDegrees = glm::pi<float>() / 180.0f;
// Rows of an arc: at most this angle and this length apart.
constexpr float kArcStep = 3.0f * kDegrees;
constexpr float kArcStepLength = 1.5f;
// The straight kept at a strip's free ends before the first arc, metres.
constexpr float kEndStraight = 0.5f;
// An arc's inner edge keeps at least this radius, metres; a joint too
// tight for it is mitred instead.
constexpr float kMinInnerRadius = 0.5f;
// The edge bands' width (the kerb and the edge line lie in them), metres,
// and the kerb's middle, from the side inwards, whose length the bands'
// stripes are measured along.
constexpr float kEdgeBand = 1.2f;
constexpr float kKerbLine = 0.25f;

float Cross(glm::vec2 a, glm::vec2 b) {
  return a.x * b.y - a.y * b.x;
}
// The right of a plan direction (x, z): the road's local +X.
glm::vec2 Right(glm::vec2 d) {
  return {d.y, -d.x};
}
glm::vec2 Rotate(glm::vec2 v, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}

struct Road {
  glm::vec2 centre, forward;
  float halfLength, halfWidth, top, thickness;
};

// Two road ends meeting: `end` is +1 for a road's +Z end, -1 for its -Z end.
struct Joint {
  std::size_t a, b;
  int endA, endB;
  glm::vec2 point;
  bool dropped = false;
};

bool Flat(const LevelData::Shape& s) {
  return s.kind == LevelData::ShapeKind::Road && std::abs(s.pitch) < 0.01f &&
         std::abs(s.roll) < 0.01f;
}

}  // namespace

std::vector<bool> RoadStrip::Members(const std::vector<RoadStrip>& strips, std::size_t shapeCount) {
  std::vector<bool> member(shapeCount, false);
  for (const RoadStrip& strip : strips)
    for (std::size_t i : strip.roads) member[i] = true;
  return member;
}

std::vector<RoadStrip> RoadStrip::Find(const std::vector<LevelData::Shape>& geometry) {
  std::vector<Road> roads(geometry.size());
  for (std::size_t i = 0; i < geometry.size(); ++i) {
    const auto& s = geometry[i];
    const float yaw = s.yaw * kDegrees;
    roads[i] = {{s.pos.x, s.pos.z}, {std::sin(yaw), std::cos(yaw)}, s.size.z * 0.5f,
                s.size.x * 0.5f,    s.pos.y + s.size.y * 0.5f,      s.size.y};
  }
  std::vector<CourseGeometry::Rect> walls;
  for (const auto& s : geometry)
    if (s.kind == LevelData::ShapeKind::Wall) walls.push_back(CourseGeometry::Footprint(s));
  std::vector<Joint> joints;
  for (std::size_t i = 0; i < geometry.size(); ++i) {
    if (!Flat(geometry[i])) continue;
    const Road& a = roads[i];
    for (std::size_t j = i + 1; j < geometry.size(); ++j) {
      if (!Flat(geometry[j])) continue;
      const Road& b = roads[j];
      // Far apart, level with each other or turned the same way: no joint.
      // (The cheap tests first: most pairs end at the first.)
      const float reach = a.halfLength + b.halfLength + a.halfWidth + b.halfWidth;
      const glm::vec2 gap = b.centre - a.centre;
      if (glm::dot(gap, gap) > reach * reach || std::abs(a.top - b.top) > 0.01f) continue;
      const float sine = Cross(a.forward, b.forward);
      const float angle = std::atan2(std::abs(sine), glm::dot(a.forward, b.forward));
      if (angle < 1.0f * kDegrees || angle > 120.0f * kDegrees) continue;
      // Where the centre lines cross, as distances from each centre.
      const float alongA = Cross(gap, b.forward) / sine;
      const float alongB = Cross(gap, a.forward) / sine;
      // Each road overlaps the corner by at most its width's share of the
      // joint's angle, and a little more.
      const float overlap = std::max(a.halfWidth, b.halfWidth) * std::tan(angle * 0.5f) + 1.0f;
      const float inA = a.halfLength - std::abs(alongA), inB = b.halfLength - std::abs(alongB);
      if (inA < -0.05f || inA > overlap || inB < -0.05f || inB > overlap) continue;
      joints.push_back(
          {i, j, alongA > 0 ? 1 : -1, alongB > 0 ? 1 : -1, a.centre + a.forward * alongA});
    }
  }
  // A road end met by two joints is a junction, not a bend: drop both.
  auto slot = [](std::size_t road, int end) { return road * 2 + (end > 0 ? 1 : 0); };
  std::vector<int> met(geometry.size() * 2, 0);
  for (const Joint& j : joints) {
    ++met[slot(j.a, j.endA)];
    ++met[slot(j.b, j.endB)];
  }
  for (Joint& j : joints) j.dropped = met[slot(j.a, j.endA)] > 1 || met[slot(j.b, j.endB)] > 1;
  std::erase_if(joints, [](const Joint& j) { return j.dropped; });
  std::vector<const Joint*> at(geometry.size() * 2, nullptr);
  for (const Joint& j : joints) at[slot(j.a, j.endA)] = at[slot(j.b, j.endB)] = &j;

  std::vector<RoadStrip> strips;
  std::vector<bool> used(geometry.size(), false);
  for (std::size_t first = 0; first < geometry.size(); ++first) {
    for (int freeEnd : {-1, 1}) {
      if (used[first] || at[slot(first, freeEnd)] || !at[slot(first, -freeEnd)]) continue;
      // Walk from the free end: each road is left by the end opposite the
      // one it was entered at.
      struct Leg {
        std::size_t road;
        glm::vec2 dir;
      };
      std::vector<Leg> legs;
      std::vector<glm::vec2> corners;
      const glm::vec2 start =
          roads[first].centre + roads[first].forward * (roads[first].halfLength * freeEnd);
      std::size_t road = first;
      int entered = freeEnd;
      while (true) {
        used[road] = true;
        legs.push_back({road, roads[road].forward * static_cast<float>(-entered)});
        const Joint* j = at[slot(road, -entered)];
        if (!j) break;
        const bool fromA = j->a == road;
        const std::size_t next = fromA ? j->b : j->a;
        if (used[next]) break;
        corners.push_back(j->point);
        road = next;
        entered = fromA ? j->endB : j->endA;
      }
      if (legs.size() < 2) continue;
      const Road& last = roads[legs.back().road];
      const glm::vec2 end = last.centre + legs.back().dir * last.halfLength;

      RoadStrip strip;
      strip.top = roads[first].top;
      strip.thickness = roads[first].thickness;
      for (const Leg& l : legs) {
        strip.roads.push_back(l.road);
        strip.patternHalfWidth = std::max(strip.patternHalfWidth, roads[l.road].halfWidth);
      }
      // The centre line: start, the corners, end; each leg's length.
      std::vector<glm::vec2> line{start};
      line.insert(line.end(), corners.begin(), corners.end());
      line.push_back(end);
      auto push = [&](glm::vec2 p, glm::vec2 dir, glm::vec2 across, float halfWidth) {
        if (!strip.stations.empty() && glm::distance(strip.stations.back().point, p) < 1e-3f)
          strip.stations.back() = {p, dir, across, halfWidth};
        else
          strip.stations.push_back({p, dir, across, halfWidth});
      };
      push(start, legs.front().dir, Right(legs.front().dir), roads[first].halfWidth);
      for (std::size_t k = 0; k < corners.size(); ++k) {
        const glm::vec2 in = legs[k].dir, out = legs[k + 1].dir;
        const float hwIn = roads[legs[k].road].halfWidth;
        const float hwOut = roads[legs[k + 1].road].halfWidth;
        const float turn = std::atan2(Cross(in, out), glm::dot(in, out));
        const float half = std::abs(turn) * 0.5f;
        const float before = glm::distance(line[k], line[k + 1]);
        const float after = glm::distance(line[k + 1], line[k + 2]);
        // Each leg lends half its length to each of its two arcs, the
        // free ends keep a short straight.
        const float roomIn = k == 0 ? before - kEndStraight : before * 0.5f;
        const float roomOut = k + 1 == corners.size() ? after - kEndStraight : after * 0.5f;
        // Beside a wall the arc keeps close to the corner, so no gap opens
        // between the kerb and the wall on the outside of the bend.
        const glm::vec2 corner = corners[k];
        bool walled = false;
        for (const auto& w : walls)
          walled = walled || CourseGeometry::Contains(w, corner, std::max(hwIn, hwOut) + 0.75f);
        const float cut = walled ? kWalledCut : kMaxCut;
        float tangent = std::min({roomIn, roomOut, cut / std::tan(half * 0.5f)});
        const float radius = tangent / std::tan(half);
        if (tangent <= 0.0f || radius < std::max(hwIn, hwOut) + kMinInnerRadius) {
          // Too tight to round: a mitre along the bisector.
          const glm::vec2 bisector = glm::normalize(in + out);
          push(corner, bisector, Right(bisector) / std::cos(half), std::max(hwIn, hwOut));
          continue;
        }
        const glm::vec2 from = corner - in * tangent;
        const glm::vec2 centre = from + Right(in) * (turn < 0.0f ? radius : -radius);
        const int rows =
            std::max({2, static_cast<int>(std::ceil(std::abs(turn) / kArcStep)),
                      static_cast<int>(std::ceil(radius * std::abs(turn) / kArcStepLength))});
        for (int i = 0; i <= rows; ++i) {
          const float f = static_cast<float>(i) / static_cast<float>(rows);
          const float a = turn * f;
          const glm::vec2 dir = Rotate(in, a);
          push(centre + Rotate(from - centre, a), dir, Right(dir), hwIn + (hwOut - hwIn) * f);
        }
      }
      push(end, legs.back().dir, Right(legs.back().dir), last.halfWidth);
      strips.push_back(std::move(strip));
    }
  }
  return strips;
}

cs::MeshData RoadStrip::Mesh() const {
  cs::MeshData m;
  if (stations.size() < 2) return m;
  const float H = patternHalfWidth, T = thickness;
  float narrowest = H;
  for (const Station& s : stations) narrowest = std::min(narrowest, s.halfWidth);
  const float band = std::min(kEdgeBand, narrowest * 0.4f);
  auto at = [&](const Station& s, float a, float y) {
    const glm::vec2 p = s.point + s.across * a;
    return glm::vec3(p.x, y, p.y);
  };
  // Distances along the centre and along each kerb, station by station.
  std::vector<float> centre(stations.size(), 0.0f), left(stations.size(), 0.0f),
      right(stations.size(), 0.0f);
  for (std::size_t k = 1; k < stations.size(); ++k) {
    const Station &p = stations[k - 1], &q = stations[k];
    centre[k] = centre[k - 1] + glm::distance(p.point, q.point);
    left[k] = left[k - 1] + glm::distance(at(p, -(p.halfWidth - kKerbLine), 0),
                                          at(q, -(q.halfWidth - kKerbLine), 0));
    right[k] = right[k - 1] +
               glm::distance(at(p, p.halfWidth - kKerbLine, 0), at(q, q.halfWidth - kKerbLine, 0));
  }
  auto vertex = [&](glm::vec3 pos, glm::vec3 normal, glm::vec3 surface, glm::vec3 surfaceNormal) {
    m.vertices.push_back({pos, normal, cs::MeshFactory::kMaterial});
    m.surface.push_back({surface, surfaceNormal});
    return static_cast<std::uint32_t>(m.vertices.size() - 1);
  };
  // A triangle wound counter-clockwise seen from the side `outward` points to.
  auto triangle = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c, glm::vec3 outward) {
    const glm::vec3 n = glm::cross(m.vertices[b].position - m.vertices[a].position,
                                   m.vertices[c].position - m.vertices[a].position);
    if (glm::dot(n, outward) < 0.0f) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
  };
  // A grid of quads: `rows` x `cols` vertices from `first`, row by row.
  auto grid = [&](std::uint32_t first, std::size_t rows, std::size_t cols, glm::vec3 outward,
                  auto&& outwardAt) {
    for (std::size_t r = 0; r + 1 < rows; ++r)
      for (std::size_t c = 0; c + 1 < cols; ++c) {
        const auto v = [&](std::size_t rr, std::size_t cc) {
          return first + static_cast<std::uint32_t>(rr * cols + cc);
        };
        const glm::vec3 o = outwardAt(r, outward);
        triangle(v(r, c), v(r, c + 1), v(r + 1, c + 1), o);
        triangle(v(r, c), v(r + 1, c + 1), v(r + 1, c), o);
      }
  };
  const glm::vec3 up{0, 1, 0};
  auto same = [](std::size_t, glm::vec3 o) { return o; };
  // The top in three bands: the edge bands keep their width and are
  // measured along their kerbs; the middle stretches with the road.
  struct Band {
    float from, to;  // columns: -1 / +1 the left / right side, -0.5 / 0.5 an edge band's inner line
    int kerb;        // -1 left, 0 centre, +1 right
  };
  for (const Band b : {Band{-1, -0.5f, -1}, Band{-0.5f, 0.5f, 0}, Band{0.5f, 1, 1}}) {
    const std::uint32_t first = static_cast<std::uint32_t>(m.vertices.size());
    const std::vector<float> cols =
        b.kerb == 0 ? std::vector<float>{-1, 0, 1} : std::vector<float>{b.from, b.to};
    for (std::size_t k = 0; k < stations.size(); ++k) {
      const Station& s = stations[k];
      const float along = b.kerb < 0 ? left[k] : (b.kerb > 0 ? right[k] : centre[k]);
      for (float c : cols) {
        float a = 0.0f, x = 0.0f;
        if (b.kerb == 0) {
          a = c * (s.halfWidth - band);
          x = c * (H - band);
        } else {
          const float side = b.kerb > 0 ? 1.0f : -1.0f;
          const float in = std::abs(c) == 1.0f ? 0.0f : band;
          a = side * (s.halfWidth - in);
          x = side * (H - in);
        }
        vertex(at(s, a, top), up, {x, T * 0.5f, along}, up);
      }
    }
    grid(first, stations.size(), cols.size(), up, same);
  }
  // The sides, striped along their kerbs.
  for (float side : {-1.0f, 1.0f}) {
    const std::uint32_t first = static_cast<std::uint32_t>(m.vertices.size());
    for (std::size_t k = 0; k < stations.size(); ++k) {
      const Station& s = stations[k];
      const glm::vec2 out = glm::normalize(s.across) * side;
      const glm::vec3 n{out.x, 0, out.y};
      const float along = side < 0 ? left[k] : right[k];
      for (float y : {top, top - T})
        vertex(at(s, side * s.halfWidth, y), n, {side * H, y - top + T * 0.5f, along},
               {side, 0, 0});
    }
    grid(first, stations.size(), 2, glm::vec3(0), [&](std::size_t r, glm::vec3) {
      const glm::vec2 out = glm::normalize(stations[r].across) * side;
      return glm::vec3(out.x, 0, out.y);
    });
  }
  // The two ends.
  for (const bool last : {false, true}) {
    const Station& s = last ? stations.back() : stations.front();
    const glm::vec3 n = glm::vec3(s.dir.x, 0, s.dir.y) * (last ? 1.0f : -1.0f);
    const float along = last ? centre.back() : 0.0f;
    const glm::vec3 sn{0, 0, last ? 1.0f : -1.0f};
    const std::uint32_t first = static_cast<std::uint32_t>(m.vertices.size());
    for (float y : {top, top - T})
      for (float side : {-1.0f, 1.0f})
        vertex(at(s, side * s.halfWidth, y), n, {side * H, y - top + T * 0.5f, along}, sn);
    grid(first, 2, 2, n, same);
  }
  return m;
}

cs::MeshData RoadStrip::VergeMesh(float ground, float slopeDegrees) const {
  cs::MeshData m;
  const float from = top - 0.01f;
  const float theta = slopeDegrees * kDegrees;
  if (stations.size() < 2 || from <= ground || theta <= 0.0f) return m;
  const float run = (from - ground) / std::tan(theta);
  for (float side : {-1.0f, 1.0f}) {
    const auto first = static_cast<std::uint32_t>(m.vertices.size());
    for (const Station& s : stations) {
      const glm::vec2 out = glm::normalize(s.across) * side;
      const glm::vec3 n = glm::normalize(
          glm::vec3(out.x * std::sin(theta), std::cos(theta), out.y * std::sin(theta)));
      // The slope's foot is `run` out from the edge, measured square to it.
      const glm::vec2 edge = s.point + s.across * (side * s.halfWidth);
      const glm::vec2 foot = edge + s.across * (side * run / glm::length(s.across));
      m.vertices.push_back({{edge.x, from, edge.y}, n, cs::MeshFactory::kMaterial});
      m.vertices.push_back({{foot.x, ground, foot.y}, n, cs::MeshFactory::kMaterial});
    }
    for (std::uint32_t k = 0; k + 1 < stations.size(); ++k) {
      const std::uint32_t a = first + 2 * k;
      // Wound to face up and out.
      for (std::array<std::uint32_t, 3> t : {std::array<std::uint32_t, 3>{a, a + 1, a + 3},
                                             std::array<std::uint32_t, 3>{a, a + 3, a + 2}}) {
        const glm::vec3 n = glm::cross(m.vertices[t[1]].position - m.vertices[t[0]].position,
                                       m.vertices[t[2]].position - m.vertices[t[0]].position);
        if (n.y < 0.0f) std::swap(t[1], t[2]);
        m.indices.insert(m.indices.end(), t.begin(), t.end());
      }
    }
  }
  return m;
}

}  // namespace curbside
