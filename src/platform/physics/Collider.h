#pragma once
// Base of the collider components. A collider takes part in physics while it
// is enabled and its object is active; its label is its object's tag.
//
// Kinds, by where it sits and its flags:
//   - static geometry: no Rigidbody on the object or its parents (ground,
//     road, walls, ramps as rotated boxes); its pose follows the Transform
//   - part of a body: the colliders of a Rigidbody's object and its children
//     make one compound shape; the Transform follows the body
//   - trigger (`isTrigger`): never collides, reports the colliders that
//     overlap it (see Component::OnTriggerEnter/Stay/Exit)
//   - sensor (`sensorOnly`): never collides and is never hit by rays, but
//     triggers report it; the wheels of a raycast vehicle
//
// Sizes are in the object's local metres and scale with the Transform's
// scale. Changing a field takes effect at the next physics step. The attached
// body is found when the collider or the body is enabled; re-enable the
// collider after moving it under another body.
#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace cs {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
 public:
  enum class Shape { Box, Sphere };

  bool isTrigger = false;
  bool sensorOnly = false;
  glm::vec3 center{0.0f};  // offset from the object's origin, local metres

  virtual Shape shape() const = 0;
  // Half size on each local axis before scaling: a box's half size, a
  // sphere's radius on all three.
  virtual glm::vec3 halfExtents() const = 0;

  // The Rigidbody this collider belongs to; null for static geometry and
  // until the world has seen the collider (the next step or query).
  Rigidbody* attachedRigidbody() const { return attached_.Get(); }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  Ref<Rigidbody> attached_;
};

}  // namespace cs
