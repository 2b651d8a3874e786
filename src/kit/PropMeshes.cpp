#include "kit/PropMeshes.h"

namespace curbside {

namespace {
constexpr glm::vec4 kConeBase{0.12f, 0.12f, 0.12f, 0.0f};
constexpr glm::vec4 kConeBand{0.95f, 0.95f, 0.95f, 0.0f};
constexpr glm::vec4 kTrunk{0.36f, 0.24f, 0.14f, 0.0f};
constexpr glm::vec4 kTierUnderside{0.16f, 0.30f, 0.12f, 0.0f};
}  // namespace

cs::MeshData PropMeshes::Cone() {
  cs::MeshData m;
  m.AddBox({-0.5f, -0.5f, -0.5f}, {0.5f, -0.44f, 0.5f}, kConeBase);
  // Rings about Y: built about X, then stood upright.
  cs::MeshData body;
  constexpr int kSegments = 18;
  const float y0 = -0.44f, y3 = 0.5f;
  const float r0 = 0.36f, r3 = 0.05f;
  auto radius = [&](float y) { return r0 + (r3 - r0) * (y - y0) / (y3 - y0); };
  const float y1 = -0.05f, y2 = 0.18f;
  body.AddRingX(y0, r0, y1, radius(y1), kSegments, cs::MeshData::kMaterial);
  body.AddRingX(y1, radius(y1), y2, radius(y2), kSegments, kConeBand);
  body.AddRingX(y2, radius(y2), y3, r3, kSegments, cs::MeshData::kMaterial);
  body.AddDiscX(y3, 0.0f, r3, 1.0f, kSegments, cs::MeshData::kMaterial);
  body.StandUpright();
  m.Append(body);
  return m;
}

cs::MeshData PropMeshes::Tree() {
  cs::MeshData m;
  m.AddBox({-0.06f, -0.5f, -0.06f}, {0.06f, -0.2f, 0.06f}, kTrunk);
  // Tiers about Y: built about X, then stood upright.
  cs::MeshData tiers;
  constexpr int kSegments = 10;
  tiers.AddRingX(-0.28f, 0.5f, 0.22f, 0.0f, kSegments, cs::MeshData::kMaterial);
  tiers.AddDiscX(-0.28f, 0.0f, 0.5f, -1.0f, kSegments, kTierUnderside);
  tiers.AddRingX(0.02f, 0.38f, 0.5f, 0.0f, kSegments, cs::MeshData::kMaterial);
  tiers.AddDiscX(0.02f, 0.0f, 0.38f, -1.0f, kSegments, kTierUnderside);
  tiers.StandUpright();
  m.Append(tiers);
  return m;
}

cs::MeshData PropMeshes::Arrow() {
  // A round shaft and a cone head along +Z: from any side its outline is an
  // arrow, never an edge. Built round the X axis, then turned X onto Z.
  cs::MeshData round;
  constexpr int kSegments = 16;
  constexpr float kShaft = 0.2f;  // radius, of the unit cube's half
  round.AddDiscX(-0.5f, 0.0f, kShaft, -1.0f, kSegments, cs::MeshData::kMaterial);
  round.AddRingX(-0.5f, kShaft, 0.0f, kShaft, kSegments, cs::MeshData::kMaterial);
  round.AddDiscX(0.0f, kShaft, 0.5f, -1.0f, kSegments, cs::MeshData::kMaterial);
  round.AddRingX(0.0f, 0.5f, 0.5f, 0.0f, kSegments, cs::MeshData::kMaterial);
  // (x, y, z) -> (-z, y, x): a turn about +Y, so the winding holds.
  auto turn = [](glm::vec3 v) { return glm::vec3(-v.z, v.y, v.x); };
  for (cs::MeshVertex& v : round.vertices) {
    v.position = turn(v.position);
    v.normal = turn(v.normal);
  }
  return round;
}

}  // namespace curbside
