#pragma once
// A visible shape on an object: a procedural mesh kind, its size in the
// object's local space and a material. Headless runs keep the data only;
// the windowed renderer draws every active, enabled one, which it finds in
// the engine's registry of them.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/engine/Registered.h"
#include "platform/mesh/Material.h"
#include "platform/mesh/MeshFactory.h"

namespace cs {

enum class MeshKind {
  Box,       // centred box of `size`
  Cylinder,  // axis along local X (wheels), diameter size.y, width size.x
  Cone,      // traffic cone, base size.x, height size.y
  Plane,     // flat quad of size.x by size.z (bays, markings)
  CarBody,   // body and cabin of a car within `size`
  Tree,      // fir tree: trunk and tiers (the tiers take the material colour),
             // base size.x across, height size.y
  Arrow,     // flat arrow pointing along local +Z within `size`
  Built,     // `built`'s own vertices in local metres, moved by `offset`, not
             // scaled; `size` is the frame its pattern is painted for
};

class MeshRenderer : public Registered<MeshRenderer> {
 public:
  MeshKind mesh = MeshKind::Box;
  glm::vec3 size{1.0f};
  glm::vec3 offset{0.0f};  // local centre
  Material material;
  bool castShadow = true;
  // The vertices of a Built mesh, shared by every renderer that shows the
  // same shape. The renderer uploads it once and frees the copy on the GPU
  // once the last renderer holding the data has gone.
  std::shared_ptr<const MeshData> built;
};

}  // namespace cs
