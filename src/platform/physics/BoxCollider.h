#pragma once
// A box collider: `size` is the full edge length on each local axis, metres,
// centred on `center`. Ramps are boxes turned by their Transform.
#include "platform/physics/Collider.h"

namespace cs {

class BoxCollider : public Collider {
 public:
  glm::vec3 size{1.0f};

  Shape shape() const override { return Shape::Box; }
  glm::vec3 halfExtents() const override;
};

}  // namespace cs
