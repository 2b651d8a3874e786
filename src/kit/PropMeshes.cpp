/*
 * Assembles three props from boxes, rings, discs and a hexahedron, each call returning a fresh
 * mesh by value. Round parts are made about the X axis in a mesh of their own, turned upright, and
 * only then appended to the parts already placed about Y.
 */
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
  // Linear taper from r0 at y0 to r3 at y3, so the three rings share one slope and meet without a
  // step; at y1 it gives about 0.23.
  auto radius = [&](float y) { return r0 + (r3 - r0) * (y - y0) / (y3 - y0); };
  const float y1 = -0.05f, y2 = 0.18f;
  body.AddRingX(y0, r0, y1, radius(y1), kSegments, cs::MeshData::kMaterial);
  body.AddRingX(y1, radius(y1), y2, radius(y2), kSegments, kConeBand);
  body.AddRingX(y2, radius(y2), y3, r3, kSegments, cs::MeshData::kMaterial);
  body.AddDiscX(y3, 0.0f, r3, 1.0f, kSegments, cs::MeshData::kMaterial);
  body.StandUpright();
  // Appended after StandUpright, so that the base box is not turned with the body.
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
  // The -1 direction faces the disc down once upright, closing the open bottom of the tier.
  tiers.AddDiscX(-0.28f, 0.0f, 0.5f, -1.0f, kSegments, kTierUnderside);
  // This tier starts at 0.02, below the lower tier's tip at 0.22, so the two overlap and leave no
  // gap.
  tiers.AddRingX(0.02f, 0.38f, 0.5f, 0.0f, kSegments, cs::MeshData::kMaterial);
  tiers.AddDiscX(0.02f, 0.0f, 0.38f, -1.0f, kSegments, kTierUnderside);
  tiers.StandUpright();
  m.Append(tiers);
  return m;
}

cs::MeshData PropMeshes::Arrow() {
  cs::MeshData m;
  // The shaft runs 0.02 into the head, which starts at z = 0, so no seam shows between them.
  m.AddBox({-0.2f, -0.5f, -0.5f}, {0.2f, 0.5f, 0.02f}, cs::MeshData::kMaterial);
  const float y0 = -0.5f, y1 = 0.5f;
  // The bottom corners, matched one for one by the top corners in `t`. The tip is 0.04 wide rather
  // than a point, which keeps all four corners distinct.
  const glm::vec3 b[4] = {
      {-0.5f, y0, 0.0f}, {0.5f, y0, 0.0f}, {0.02f, y0, 0.5f}, {-0.02f, y0, 0.5f}};
  const glm::vec3 t[4] = {
      {-0.5f, y1, 0.0f}, {0.5f, y1, 0.0f}, {0.02f, y1, 0.5f}, {-0.02f, y1, 0.5f}};
  m.AddHexahedron(b, t, cs::MeshData::kMaterial);
  return m;
}

}  // namespace curbside
