/*
 * Gives a sphere's half extents as its absolute radius per axis.
 */
#include "platform/physics/SphereCollider.h"

#include <cmath>

namespace cs {

glm::vec3 SphereCollider::halfExtents() const {
  return HalfOf(radius);
}

}  // namespace cs
