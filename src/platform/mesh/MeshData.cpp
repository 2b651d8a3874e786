/*
 * Builds triangle meshes by appending vertices and indices to the arrays already there, so pieces
 * can be combined in one mesh. Boxes, hexahedra and discs all go through AddFace, which settles
 * winding and a flat normal from an outward hint; AddRingX writes its own vertices because its
 * normals are smooth. Each piece offsets its indices by the vertex count it found on entry.
 */
#include "platform/mesh/MeshData.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/gtc/constants.hpp>

namespace cs {

namespace {

void Push(MeshData& m, glm::vec3 p, glm::vec3 n, glm::vec4 paint) {
  m.vertices.push_back({p, n, paint});
}

}  // namespace

void MeshData::AddFace(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 outward,
                       glm::vec4 paint) {
  glm::vec3 n = glm::cross(b - a, c - a);
  // If a, b and c lie on one line, the quad's other triangle supplies the normal.
  if (glm::length(n) < 1e-9f) n = glm::cross(c - a, d - a);
  if (glm::dot(n, outward) < 0.0f) {
    // Swapping b and d walks the same outline backwards (a, d, c, b), which flips both triangles
    // without crossing the quad.
    std::swap(b, d);
    n = -n;
  }
  const float len = glm::length(n);
  // A face with no area gets an up normal rather than a division by zero.
  n = len > 1e-9f ? n / len : glm::vec3(0, 1, 0);
  const auto base = static_cast<std::uint32_t>(vertices.size());
  Push(*this, a, n, paint);
  Push(*this, b, n, paint);
  Push(*this, c, n, paint);
  Push(*this, d, n, paint);
  indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void MeshData::AddHexahedron(const glm::vec3 (&bottom)[4], const glm::vec3 (&top)[4],
                             glm::vec4 paint) {
  glm::vec3 centre{0.0f};
  for (int i = 0; i < 4; ++i) centre += bottom[i] + top[i];
  centre /= 8.0f;
  auto faceOut = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
    // The direction from the solid's centre to the face's centre serves as the outward hint, so
    // the corners may go round either way. This relies on the solid being convex.
    AddFace(a, b, c, d, (a + b + c + d) * 0.25f - centre, paint);
  };
  faceOut(bottom[0], bottom[1], bottom[2], bottom[3]);
  faceOut(top[0], top[1], top[2], top[3]);
  for (int i = 0; i < 4; ++i) {
    const int j = (i + 1) % 4;
    faceOut(bottom[i], bottom[j], top[j], top[i]);
  }
}

void MeshData::AddBox(glm::vec3 lo, glm::vec3 hi, glm::vec4 paint) {
  const glm::vec3 b[4] = {
      {lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}};
  const glm::vec3 t[4] = {
      {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
  AddHexahedron(b, t, paint);
}

void MeshData::AddRingX(float xa, float ra, float xb, float rb, int segments, glm::vec4 paint) {
  // The slope tilts the normals of a cone's side.
  const float slope = (ra - rb) / std::max(1e-6f, std::abs(xb - xa));
  const auto base = static_cast<std::uint32_t>(vertices.size());
  // Runs one step past the last segment, so the seam has its own pair of vertices and the index
  // loop needs no wrap-around.
  for (int i = 0; i <= segments; ++i) {
    const float t = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
    const float c = std::cos(t), s = std::sin(t);
    const glm::vec3 n = glm::normalize(glm::vec3(slope * (xb > xa ? 1.0f : -1.0f), c, s));
    Push(*this, {xa, ra * c, ra * s}, n, paint);
    Push(*this, {xb, rb * c, rb * s}, n, paint);
  }
  for (int i = 0; i < segments; ++i) {
    // Each step added two vertices, the xa one first: a and a + 1 here, a + 2 and a + 3 on the
    // next step.
    const std::uint32_t a = base + 2 * static_cast<std::uint32_t>(i);
    // Outward winding for xb > xa.
    if (xb > xa)
      indices.insert(indices.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
    else
      indices.insert(indices.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
  }
}

void MeshData::AddDiscX(float x, float inner, float outer, float side, int segments,
                        glm::vec4 paint, int sectors, glm::vec4 other) {
  const glm::vec3 n{side, 0, 0};
  for (int i = 0; i < segments; ++i) {
    const float t0 = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
    const float t1 =
        glm::two_pi<float>() * static_cast<float>(i + 1) / static_cast<float>(segments);
    glm::vec4 p = paint;
    // Integer division makes the runs: with 24 segments and 3 sectors, i * 6 / 24 steps up every 4
    // segments, so 0 to 3 take `paint` and 4 to 7 take `other`.
    if (sectors > 0 && ((i * sectors * 2 / segments) % 2) == 1) p = other;
    const glm::vec3 a{x, inner * std::cos(t0), inner * std::sin(t0)};
    const glm::vec3 b{x, outer * std::cos(t0), outer * std::sin(t0)};
    const glm::vec3 c{x, outer * std::cos(t1), outer * std::sin(t1)};
    const glm::vec3 d{x, inner * std::cos(t1), inner * std::sin(t1)};
    AddFace(a, b, c, d, n, p);
  }
}

void MeshData::StandUpright() {
  // Swapping x and y and negating z is a rotation of determinant +1.
  for (auto& v : vertices) {
    v.position = {v.position.y, v.position.x, -v.position.z};
    v.normal = {v.normal.y, v.normal.x, -v.normal.z};
  }
}

void MeshData::Append(const MeshData& other) {
  // Taken before the insert: with 8 vertices present, the other mesh's index 0 becomes 8. `other`
  // must not be this mesh, since a vector cannot insert its own range.
  const auto base = static_cast<std::uint32_t>(vertices.size());
  vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
  for (auto i : other.indices) indices.push_back(base + i);
}

}  // namespace cs
