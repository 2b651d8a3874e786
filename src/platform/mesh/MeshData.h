#pragma once
// A mesh built on the CPU: plain vertex and index arrays, no GL, with the
// pieces procedural shapes are made of. Triangles wind counter-clockwise
// seen from outside (the right-handed cross product of two edges points
// along the normal). Plain value; share one with std::shared_ptr<const
// MeshData> between the renderers that show it (MeshRenderer).
//
// Every vertex carries a "paint": rgb is a fixed colour and a says how the
// material colour enters: a = 1 uses the material colour, a = 0 the fixed
// colour (lit), a = 2 the fixed colour unlit (lamps). A shape made of parts
// of fixed colours next to parts in its material's colour uses it.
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
// that frame. A mesh bent along a path gives every vertex its place along
// the path, so stripes and lane marks follow the bend.
struct SurfacePoint {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
};

struct MeshData {
  // The paint of a vertex that takes the material's colour.
  static constexpr glm::vec4 kMaterial{1.0f, 1.0f, 1.0f, 1.0f};

  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;
  // Empty (the pattern is painted in the shape's own scaled frame), or one
  // point per vertex.
  std::vector<SurfacePoint> surface;

  // A flat quad facing `outward`: its corners are reordered when they wind
  // the other way.
  void AddFace(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 outward,
               glm::vec4 paint);
  // An axis-aligned box between two corners.
  void AddBox(glm::vec3 min, glm::vec3 max, glm::vec4 paint);
  // A six-sided solid from its eight corners: bottom face b0..b3 and top face
  // t0..t3, both counter-clockwise seen from above, starting at (-x, -z).
  void AddHexahedron(const glm::vec3 (&bottom)[4], const glm::vec3 (&top)[4], glm::vec4 paint);
  // A ring of `segments` quads round the X axis from radius ra at xa to rb
  // at xb (a cylinder's side, or a cone's when the radii differ), facing
  // outwards, with smooth normals.
  void AddRingX(float xa, float ra, float xb, float rb, int segments, glm::vec4 paint);
  // A flat annulus (a disc when inner is 0) across the X axis at x, facing
  // `side` (+1 or -1) along X. With `sectors` > 0 its segments alternate
  // between `paint` and `other` in 2 * sectors runs.
  void AddDiscX(float x, float inner, float outer, float side, int segments, glm::vec4 paint,
                int sectors = 0, glm::vec4 other = {});
  // Turns every vertex (x, y, z) into (y, x, -z): a rotation, so the
  // winding holds, that stands a shape built round the X axis upright.
  void StandUpright();
  // Appends `other`'s vertices and triangles (without surface points).
  void Append(const MeshData& other);
};

}  // namespace cs
