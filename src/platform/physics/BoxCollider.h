#pragma once
// A box collider: `size` is the full edge length on each local axis, metres,
// centred on `center`. Ramps are boxes turned by their Transform.
#include <glm/common.hpp>

#include "platform/physics/Collider.h"

namespace cs {

class BoxCollider : public Collider {
 public:
  glm::vec3 size{1.0f};

  Shape shape() const override { return Shape::Box; }
  glm::vec3 halfExtents() const override;
  // halfExtents() of a box of `size`, without the virtual call (the physics
  // step reads every collider's size each step).
  static glm::vec3 HalfOf(glm::vec3 size) { return glm::abs(size) * 0.5f; }
};

}  // namespace cs
