#include "platform/physics/BoxCollider.h"

#include <glm/common.hpp>

namespace cs {

glm::vec3 BoxCollider::halfExtents() const {
  return glm::abs(size) * 0.5f;
}

}  // namespace cs
