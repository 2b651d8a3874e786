#pragma once
// A sphere collider of `radius` metres around `center`. Under a non-uniform
// scale the largest axis scale applies.
#include "platform/physics/Collider.h"

namespace cs {

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;

  Shape shape() const override { return Shape::Sphere; }
  glm::vec3 halfExtents() const override;
};

}  // namespace cs
