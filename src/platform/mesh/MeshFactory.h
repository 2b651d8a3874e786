#pragma once
// The engine's own unit shapes, built on the CPU (MeshData): a MeshRenderer
// scales them to its size when drawn. A game's own shapes are MeshData of
// its own making, handed to its MeshRenderers.
#include "platform/mesh/MeshData.h"

namespace cs {

class MeshFactory {
 public:
  // The paint of a vertex that takes the material's colour.
  static constexpr glm::vec4 kMaterial = MeshData::kMaterial;

  static MeshData Box();       // centred cube of side 1
  static MeshData Cylinder();  // axis along X, width 1, diameter 1, centred
  static MeshData Plane();     // 1 x 1 quad in XZ at y = 0, facing up
  // 1 x 1 quad in XZ at y = 0 whose corners carry uv in the paint's rg, for
  // soft shadow blobs.
  static MeshData ShadowQuad();
};

}  // namespace cs
