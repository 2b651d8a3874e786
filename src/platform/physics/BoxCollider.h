#pragma once
// A box collider: its size is the full edge length on each local axis,
// metres, centred on center(). Ramps are boxes turned by their Transform.
#include <glm/common.hpp>

#include "platform/physics/Collider.h"

namespace cs {

class BoxCollider : public Collider {
 public:
  glm::vec3 size() const { return size_; }
  void SetSize(glm::vec3 metres);

  Shape shape() const override { return Shape::Box; }
  glm::vec3 halfExtents() const override;
  // halfExtents() of a box of `size`, without the virtual call.
  static glm::vec3 HalfOf(glm::vec3 size) { return glm::abs(size) * 0.5f; }

 private:
  glm::vec3 size_{1.0f};
};

}  // namespace cs
