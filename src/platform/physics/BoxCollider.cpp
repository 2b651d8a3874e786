/*
 * Stores a box's edge lengths and notes a change only when they really differ.
 */
#include "platform/physics/BoxCollider.h"

#include <glm/common.hpp>

namespace cs {

void BoxCollider::SetSize(glm::vec3 metres) {
  if (metres == size_) return;
  size_ = metres;
  NoteChanged();
}

glm::vec3 BoxCollider::halfExtents() const {
  return HalfOf(size_);
}

}  // namespace cs
