/*
 * Halves the box's size per axis, dropping negative signs.
 */
#include "platform/physics/BoxCollider.h"

#include <glm/common.hpp>

namespace cs {

glm::vec3 BoxCollider::halfExtents() const {
  return HalfOf(size);
}

}  // namespace cs
