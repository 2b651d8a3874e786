/*
 * Assembles the unit shapes from MeshData's pieces, each centred on the origin and one unit
 * across, so that scaling by a size gives exactly that size.
 */
#include "platform/mesh/MeshFactory.h"

namespace cs {

MeshData MeshFactory::Box() {
  MeshData m;
  m.AddBox(glm::vec3(-0.5f), glm::vec3(0.5f), kMaterial);
  return m;
}

MeshData MeshFactory::Plane() {
  MeshData m;
  m.AddFace({-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, {0, 1, 0},
            kMaterial);
  return m;
}

MeshData MeshFactory::ShadowQuad() {
  MeshData m;
  const glm::vec3 up{0, 1, 0};
  // Written by hand because each corner needs its own paint: uv is (x + 0.5, z + 0.5).
  m.vertices = {{{-0.5f, 0, -0.5f}, up, {0, 0, 0, 0}},
                {{-0.5f, 0, 0.5f}, up, {0, 1, 0, 0}},
                {{0.5f, 0, 0.5f}, up, {1, 1, 0, 0}},
                {{0.5f, 0, -0.5f}, up, {1, 0, 0, 0}}};
  m.indices = {0, 1, 2, 0, 2, 3};
  return m;
}

MeshData MeshFactory::Cylinder() {
  MeshData m;
  constexpr int kSegments = 24;
  m.AddRingX(-0.5f, 0.5f, 0.5f, 0.5f, kSegments, kMaterial);
  // The caps have their own rim vertices, which keeps the edge sharp against the smooth side.
  m.AddDiscX(0.5f, 0.0f, 0.5f, 1.0f, kSegments, kMaterial);
  m.AddDiscX(-0.5f, 0.0f, 0.5f, -1.0f, kSegments, kMaterial);
  return m;
}

}  // namespace cs
