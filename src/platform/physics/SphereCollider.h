#pragma once
// A sphere collider of radius() metres around center(). Under a non-uniform
// scale the largest axis scale applies.
#include <cmath>

#include "platform/physics/Collider.h"

namespace cs {

class SphereCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float metres);

  Shape shape() const override { return Shape::Sphere; }
  glm::vec3 halfExtents() const override;
  // halfExtents() of a sphere of `radius`, without the virtual call.
  static glm::vec3 HalfOf(float radius) { return glm::vec3(std::abs(radius)); }

 private:
  float radius_ = 0.5f;
};

}  // namespace cs
