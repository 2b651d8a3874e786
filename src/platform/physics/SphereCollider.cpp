/*
 * Stores the radius and calls NoteChanged only when the value really differs.
 */
#include "platform/physics/SphereCollider.h"

#include <cmath>

namespace cs {

void SphereCollider::SetRadius(float metres) {
  if (metres == radius_) return;
  radius_ = metres;
  NoteChanged();
}

glm::vec3 SphereCollider::halfExtents() const {
  return HalfOf(radius_);
}

}  // namespace cs
