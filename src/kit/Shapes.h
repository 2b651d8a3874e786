#pragma once
// The game's shapes as its builders name them, put on a MeshRenderer: the
// engine's box, cylinder and plane, and the game's own traffic cone, fir
// tree, guide arrow and car body. The cone, tree, arrow and wheel meshes
// (PropMeshes, CarMeshes) are built once per process and shared read-only by
// every renderer that shows them; a car body's mesh is made per layout by
// the engine's CarBodyMeshes and goes when the last renderer showing it does.
#include <memory>

#include <glm/glm.hpp>

#include "kit/CarBodyLayout.h"
#include "platform/mesh/MeshData.h"

namespace cs {
class MeshRenderer;
}

namespace curbside {

enum class Shape {
  Box,
  Cylinder,  // axis along local X, diameter size.y, width size.x
  Plane,     // flat, size.x by size.z: casts no shadow
  Cone,      // a traffic cone, base size.x across (it is round), height size.y
  Tree,      // a fir tree, base size.x across (it is round), height size.y
  Arrow,     // the guide arrow, pointing along local +Z within the size
  CarBody,   // a car's body and cabin within the size, without wheel arches
};

class Shapes {
 public:
  // Gives `r` the mesh of `shape` for a shape of `size` about `offset` (the
  // object's local metres).
  static void Set(cs::MeshRenderer& r, Shape shape, glm::vec3 size, glm::vec3 offset = {});
  // A car's body shaped by its layout (arches over its wheels).
  static void SetCarBody(cs::MeshRenderer& r, const CarBodyLayout& layout);
  // Whether `r` shows a car body set by the two above.
  static bool IsCarBody(const cs::MeshRenderer& r);

  // The shared unit meshes.
  static const std::shared_ptr<const cs::MeshData>& Cone();
  static const std::shared_ptr<const cs::MeshData>& Tree();
  static const std::shared_ptr<const cs::MeshData>& Arrow();
  static const std::shared_ptr<const cs::MeshData>& Wheel();
};

}  // namespace curbside
