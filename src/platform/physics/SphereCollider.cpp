#include "platform/physics/SphereCollider.h"

#include <cmath>

namespace cs {

glm::vec3 SphereCollider::halfExtents() const {
  return glm::vec3(std::abs(radius));
}

}  // namespace cs
