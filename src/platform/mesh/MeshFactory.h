#pragma once
// Procedural meshes for the renderer, built on the CPU: plain vertex and
// index arrays, no GL. Triangles wind counter-clockwise seen from outside
// (the right-handed cross product of two edges points along the normal).
//
// Every vertex carries a "paint": rgb is a fixed colour and a says how the
// material colour enters: a = 1 uses the material colour, a = 0 the fixed
// colour (lit), a = 2 the fixed colour unlit (lamps). Shapes made of parts
// (a car's glass and lamps, a cone's white band) use it.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace cs {

struct MeshVertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::vec4 paint{1.0f, 1.0f, 1.0f, 1.0f};
};

// Where a vertex lies in the frame its material's pattern is painted in:
// metres across (x), up (y) and along (z), and which way its face looks in
// that frame. A mesh bent along a road gives every vertex its place along
// the road, so stripes and lane marks follow the bend.
struct SurfacePoint {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;
  // Empty (the pattern is painted in the shape's own scaled frame), or one
  // point per vertex.
  std::vector<SurfacePoint> surface;

  // A flat quad a-b-c-d (counter-clockwise seen from the side `normal`
  // points to).
  void AddQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec4 paint);
  void AddTriangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 paint);
  // An axis-aligned box between two corners.
  void AddBox(glm::vec3 min, glm::vec3 max, glm::vec4 paint);
  // A six-sided solid from its eight corners: bottom face b0..b3 and top face
  // t0..t3, both counter-clockwise seen from above, starting at (-x, -z).
  void AddHexahedron(const glm::vec3 (&bottom)[4], const glm::vec3 (&top)[4], glm::vec4 paint);
};

struct CarBodyLayout {
  glm::vec3 size{1.8f, 1.2f, 4.2f};  // metres: width, height, length
  glm::vec3 center{0.0f, 0.35f, 0.0f};
  float frontAxle = 1.3f;  // wheel centres' Z, metres
  float rearAxle = -1.3f;
  float wheelRadius = 0.35f;
  float wheelTop = 0.25f;  // Y of the wheels' tops at rest
  friend bool operator==(const CarBodyLayout&, const CarBodyLayout&) = default;
};

class MeshFactory {
 public:
  static constexpr glm::vec4 kMaterial{1.0f, 1.0f, 1.0f, 1.0f};

  // Unit shapes, scaled by the MeshRenderer's size when drawn.
  static MeshData Box();       // centred cube of side 1
  static MeshData Cylinder();  // axis along X, width 1, diameter 1, centred
  static MeshData Cone();      // traffic cone: base 1 across, height 1, centred
  static MeshData Plane();     // 1 x 1 quad in XZ at y = 0, facing up
  // A fir tree within the unit cube: a brown trunk and two green tiers (the
  // tiers take the material colour).
  static MeshData Tree();
  // A flat arrow pointing along +Z within the unit cube (the guide arrow).
  static MeshData Arrow();
  // A wheel of width 1 and diameter 1 along X: tyre, rims and spokes (so
  // its turning shows).
  static MeshData Wheel();
  // A car's body and cabin in the car's own metres: body, wheel arches over
  // the wheels, glass, lamps and bumpers.
  static MeshData CarBody(const CarBodyLayout& layout);
  // 1 x 1 quad in XZ at y = 0 whose corners carry uv in the paint's rg, for
  // soft shadow blobs.
  static MeshData ShadowQuad();
};

}  // namespace cs
