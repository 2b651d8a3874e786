/*
 * Turns local layouts into world poses and back by recursion up the parent chain, caching nothing,
 * so the cost of a world read grows with depth. World setters convert into the parent's space,
 * store only the local value and stamp the change. The stamp goes on the changed Transform alone:
 * its children move with it but keep their own stamps. A parent link and the matching entry in the
 * parent's child list change together, in SetParent and the destructor.
 */
#include "platform/engine/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace cs {

// Reads the engine through `owner` because stamps_ is declared, and so initialised, before
// gameObject_.
Transform::Transform(GameObject& owner)
    : stamps_(owner.engine().transformStamps()), gameObject_(owner) {}

Transform::~Transform() {
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  // Children are not destroyed here; they become roots with their local numbers unchanged. Their
  // world pose and scale can both change by that, hence the scale stamp.
  for (Transform* c : children_) {
    c->parent_ = nullptr;
    c->NoteScaled();
  }
}

glm::vec3 Transform::position() const {
  if (!parent_) return localPosition_;
  return parent_->TransformPoint(localPosition_);
}

void Transform::SetPosition(glm::vec3 world) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
  NoteMoved();
}

glm::quat Transform::rotation() const {
  return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
}

void Transform::SetRotation(glm::quat world) {
  world = glm::normalize(world);
  localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * world) : world;
  NoteMoved();
}

void Transform::SetPositionAndRotation(glm::vec3 world, glm::quat worldRotation) {
  worldRotation = glm::normalize(worldRotation);
  if (!parent_) {
    localPosition_ = world;
    localRotation_ = worldRotation;
  } else {
    // The same steps as InverseTransformPoint and SetRotation take (a
    // division by 1 gives its dividend exactly, so it is left out).
    const glm::vec3 s = parent_->lossyScale();
    const glm::quat inverse = glm::inverse(parent_->rotation());
    const glm::vec3 unrotated = inverse * (world - parent_->position());
    auto safeDiv = [](float a, float b) { return b == 1.0f ? a : b == 0.0f ? 0.0f : a / b; };
    localPosition_ = {safeDiv(unrotated.x, s.x), safeDiv(unrotated.y, s.y),
                      safeDiv(unrotated.z, s.z)};
    localRotation_ = glm::normalize(inverse * worldRotation);
  }
  NoteMoved();
}

// Multiplies axis by axis, so it cannot express the skew that a rotated child gets under an uneven
// parent scale; localToWorldMatrix keeps it.
glm::vec3 Transform::lossyScale() const {
  return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

glm::mat4 Transform::localToWorldMatrix() const {
  glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) *
                    glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1.0f), localScale_);
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}

// Scales, turns, then shifts. With this at (10, 0, 0), unrotated and scaled by 2, local (1, 0, 0)
// gives (12, 0, 0).
glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
  return position() + rotation() * (lossyScale() * local);
}

// Undoes TransformPoint's steps in reverse order. An axis scaled to 0 has no inverse, so it yields
// 0 instead of an infinity.
glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
  glm::vec3 s = lossyScale();
  glm::vec3 unrotated = glm::inverse(rotation()) * (world - position());
  auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
  return {safeDiv(unrotated.x, s.x), safeDiv(unrotated.y, s.y), safeDiv(unrotated.z, s.z)};
}

void Transform::RotateAround(glm::vec3 point, glm::vec3 axis, float degrees) {
  // A zero axis has no direction to normalise and would give NaNs.
  if (glm::length(axis) == 0.0f) return;
  glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}

void Transform::LookAt(glm::vec3 worldTarget, glm::vec3 worldUp) {
  glm::vec3 dir = worldTarget - position();
  if (glm::length(dir) < 1e-6f) return;
  // quatLookAtLH points +Z at the target, matching forward() = +Z.
  SetRotation(glm::quatLookAtLH(glm::normalize(dir), worldUp));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_ || newParent == this) return;
  if (newParent && newParent->IsChildOf(*this)) return;  // would make a cycle
  // The world layout has to be read while the old parent is still linked.
  glm::vec3 worldPos = position();
  glm::quat worldRot = rotation();
  glm::vec3 worldScale = lossyScale();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  // Needed even when the local numbers stay, since the new parent alone can change the world
  // scale.
  NoteScaled();
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
    // World scale 2 under a parent scale of 4 becomes local 0.5. Under a parent scale of 0 the
    // world value is kept as the local one.
    auto safeDiv = [](float a, float b) { return b == 0.0f ? a : a / b; };
    localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y),
                   safeDiv(worldScale.z, ps.z)};
    NoteScaled();
  }
  gameObject_.OnParentChanged();
}

// Takes the first child of a matching name at each level and never backtracks to a later namesake.
// An empty path gives null; a trailing slash is ignored.
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    std::size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : at->children_)
      if (c->gameObject().name == name) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    at = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return at == this ? nullptr : const_cast<Transform*>(at);
}

// Counts a Transform as its own child.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

glm::quat Transform::QuatFromEuler(glm::vec3 d) {
  glm::vec3 r = glm::radians(d);
  glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  // The rightmost factor acts first. EulerFromQuat's choice of elements depends on this order, so
  // the two must change together.
  return glm::normalize(qy * qx * qz);
}

glm::vec3 Transform::EulerFromQuat(glm::quat q) {
  // Inverse of qy * qx * qz: read the rotation matrix's elements.
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // m[col][row]
  float sx = -m[2][1];
  // Rounding can push the sine just past 1, where asin gives NaN.
  sx = std::clamp(sx, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {  // gimbal lock: fold the roll into the yaw
    // Near a pitch of 90 or -90 degrees, yaw and roll turn about the same line. Pitch 90, yaw 30,
    // roll 10 reads back as yaw 20, roll 0.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  auto wrap = [](float deg) {
    float w = std::fmod(deg, 360.0f);
    if (w < 0) w += 360.0f;
    // A tiny negative angle such as -0.0001 would otherwise read as 359.9999 instead of 0.
    if (w >= 359.9995f) w = 0.0f;
    return w;
  };
  return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

}  // namespace cs
