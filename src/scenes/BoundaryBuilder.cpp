#include "scenes/BoundaryBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "gameplay/data/CourseGeometry.h"
#include "kit/SurfaceLooks.h"
#include "platform/engine/GameObject.h"
#include "scenes/CourseParts.h"

namespace curbside {

namespace {

using Geo = CourseGeometry;
using Theme = LevelData::Theme;

// Shorter pieces of a run are slivers where two outlines cross: left out.
constexpr float kShortestRun = 0.3f;

// The part [t0, t1] of the segment a-b (t from 0 to 1) inside `r` grown by
// `margin`; empty (t0 >= t1) when it misses.
std::pair<float, float> Inside(const Geo::Rect& r, glm::vec2 a, glm::vec2 b, float margin) {
  const glm::vec2 la = Geo::ToLocal(r, a), lb = Geo::ToLocal(r, b);
  float t0 = 0.0f, t1 = 1.0f;
  for (int axis = 0; axis < 2; ++axis) {
    const float half = r.half[axis] + margin;
    const float p = la[axis], d = lb[axis] - la[axis];
    if (std::abs(d) < 1e-7f) {
      if (p <= -half || p >= half) return {1.0f, 0.0f};
      continue;
    }
    float u0 = (-half - p) / d, u1 = (half - p) / d;
    if (u0 > u1) std::swap(u0, u1);
    t0 = std::max(t0, u0);
    t1 = std::min(t1, u1);
  }
  return {t0, t1};
}

// What is left of the segment a-b once every interval in `covered` is
// taken out, as (t0, t1) pieces in order.
std::vector<std::pair<float, float>> Uncovered(std::vector<std::pair<float, float>> covered) {
  std::sort(covered.begin(), covered.end());
  std::vector<std::pair<float, float>> left;
  float at = 0.0f;
  for (const auto& [c0, c1] : covered) {
    if (c1 <= c0) continue;
    if (c0 > at) left.emplace_back(at, std::min(c0, 1.0f));
    at = std::max(at, c1);
    if (at >= 1.0f) break;
  }
  if (at < 1.0f) left.emplace_back(at, 1.0f);
  return left;
}

bool IsDrivable(LevelData::ShapeKind k) {
  return k == LevelData::ShapeKind::Road || k == LevelData::ShapeKind::Ramp;
}

bool IsSolidProp(LevelData::PropKind k) {
  return k == LevelData::PropKind::Building || k == LevelData::PropKind::Container ||
         k == LevelData::PropKind::ParkedCar;
}

const cs::Material& LookFor(Theme theme) {
  static const cs::Material kHedge = SurfaceLooks::Painted(
      SurfaceLooks::Look("Hedge", {0.16f, 0.36f, 0.14f}, 0.05f), cs::SurfacePattern::Grain, 0.5f);
  static const cs::Material kFence =
      SurfaceLooks::Painted(SurfaceLooks::Look("BoundaryFence", {0.52f, 0.38f, 0.24f}, 0.05f),
                            cs::SurfacePattern::Stripes, 2.0f, {0.36f, 0.26f, 0.16f});
  static const cs::Material kBrick =
      SurfaceLooks::Painted(SurfaceLooks::Look("BrickWall", {0.60f, 0.32f, 0.24f}, 0.1f),
                            cs::SurfacePattern::Panels, 1.2f);
  static const cs::Material kBarrier =
      SurfaceLooks::Painted(SurfaceLooks::Look("ConcreteBarrier", {0.74f, 0.74f, 0.70f}, 0.1f),
                            cs::SurfacePattern::Stripes, 4.0f, {0.85f, 0.70f, 0.12f});
  static const cs::Material kBlocks =
      SurfaceLooks::Painted(SurfaceLooks::Look("QuayBlocks", {0.55f, 0.56f, 0.55f}, 0.1f),
                            cs::SurfacePattern::Panels, 2.0f);
  switch (theme) {
    case Theme::Countryside:
      return kHedge;
    case Theme::Night:
      return kFence;
    case Theme::Town:
      return kBrick;
    case Theme::CarPark:
      return kBarrier;
    case Theme::Docks:
      return kBlocks;
  }
  return kHedge;
}

}  // namespace

BoundaryBuilder::Style BoundaryBuilder::StyleFor(Theme theme) {
  switch (theme) {
    case Theme::Countryside:
      return {5.0f, 1.0f, 1.4f};  // a hedge
    case Theme::Night:
      return {5.0f, 0.3f, 1.2f};  // a wooden fence
    case Theme::Town:
      return {3.0f, 0.5f, 1.0f};  // a low brick wall before the buildings
    case Theme::CarPark:
      return {7.0f, 0.6f, 0.9f};  // a concrete barrier round the parked cars
    case Theme::Docks:
      return {5.0f, 1.0f, 1.0f};  // quay blocks before the container stacks
  }
  return {};
}

std::vector<BoundaryBuilder::Run> BoundaryBuilder::Outline(const LevelData& data, float setback) {
  std::vector<Geo::Rect> grown;
  for (const LevelData::Shape& s : data.geometry) {
    if (!IsDrivable(s.kind)) continue;
    Geo::Rect r = Geo::Footprint(s);
    r.half += glm::vec2(setback);
    grown.push_back(r);
  }
  std::vector<Geo::Rect> props;
  for (const LevelData::Prop& p : data.props)
    if (IsSolidProp(p.kind)) props.push_back(Geo::Footprint(p));

  std::vector<Run> runs;
  for (std::size_t i = 0; i < grown.size(); ++i) {
    const Geo::Rect& r = grown[i];
    const glm::vec2 x = r.axisX * r.half.x, z = r.axisZ * r.half.y;
    const glm::vec2 c = r.center;
    // Each side, its corners counter-clockwise seen from above, and outwards.
    const std::pair<glm::vec2, glm::vec2> sides[4] = {{c - x - z, c + x - z},
                                                      {c + x - z, c + x + z},
                                                      {c + x + z, c - x + z},
                                                      {c - x + z, c - x - z}};
    const glm::vec2 outs[4] = {-r.axisZ, r.axisX, r.axisZ, -r.axisX};
    for (int k = 0; k < 4; ++k) {
      const auto [a, b] = sides[k];
      std::vector<std::pair<float, float>> covered;
      for (std::size_t j = 0; j < grown.size(); ++j) {
        if (j == i) continue;
        // A side that lies on another outline's side is kept once: by the
        // piece listed first.
        covered.push_back(Inside(grown[j], a, b, j < i ? 0.01f : -0.01f));
      }
      for (const Geo::Rect& p : props) covered.push_back(Inside(p, a, b, 0.2f));
      for (const auto& [t0, t1] : Uncovered(std::move(covered))) {
        const glm::vec2 from = a + (b - a) * t0, to = a + (b - a) * t1;
        if (glm::distance(from, to) >= kShortestRun) runs.push_back({from, to, outs[k]});
      }
    }
  }
  return runs;
}

void BoundaryBuilder::Build(cs::GameObject& root, const LevelData& data) {
  const Style style = StyleFor(data.theme);
  const cs::Material& look = LookFor(data.theme);
  cs::GameObject* boundary = CourseParts::Placed(root, "Boundary", {0, 0, 0}, {0, 0, 0});
  int n = 0;
  for (const Run& run : Outline(data, style.setback)) {
    const glm::vec2 along = run.b - run.a;
    const float length = glm::length(along);
    // Its inner face on the line; the corners of two runs overlap by a
    // thickness so no gap opens where the line turns.
    const glm::vec2 mid = (run.a + run.b) * 0.5f + run.out * (style.thickness * 0.5f);
    LevelData::Box b;
    b.pos = {mid.x, -0.5f + style.height * 0.5f, mid.y};
    b.size = {style.thickness, style.height, length + style.thickness};
    b.yaw = glm::degrees(std::atan2(along.x, along.y));
    CourseParts::BoxObject(*boundary, "Boundary" + std::to_string(++n), b, "Untagged", false,
                           &look);
  }
}

}  // namespace curbside
