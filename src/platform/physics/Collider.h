#pragma once
// Base of the collider components. A collider takes part in physics while it
// is enabled and its object is active; its label is its object's tag.
//
// Kinds, by where it sits and its flags:
//   - static geometry: no Rigidbody on the object or its parents (ground,
//     road, walls, ramps as rotated boxes); its pose follows the Transform
//   - part of a body: the colliders of a Rigidbody's object and its children
//     make one compound shape; the Transform follows the body
//   - trigger (SetTrigger): never collides, reports the colliders that
//     overlap it (see Component::OnTriggerEnter/Stay/Exit)
//   - sensor (SetSensorOnly): never collides and is never hit by rays, but
//     triggers report it; the wheels of a raycast vehicle
//
// Sizes are in the object's local metres and scale with the Transform's
// scale. The world mirrors the shape, its centre and its flags: every setter
// tells the world of the change, which takes effect at the next physics step
// (the step looks only at the colliders it was told of, at the parts of
// bodies and, once a Transform of scenery moved, at the scenery). The
// attached body is found when the collider or the body is enabled; re-enable
// the collider after moving it under another body.
#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace cs {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
 public:
  enum class Shape { Box, Sphere };

  bool isTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);
  bool sensorOnly() const { return sensorOnly_; }
  void SetSensorOnly(bool sensor);
  // Offset from the object's origin, local metres.
  glm::vec3 center() const { return center_; }
  void SetCenter(glm::vec3 localMetres);

  virtual Shape shape() const = 0;
  // Half size on each local axis before scaling: a box's half size, a
  // sphere's radius on all three.
  virtual glm::vec3 halfExtents() const = 0;

  // The Rigidbody this collider belongs to; null for static geometry and
  // until the world has seen the collider (the next step or query).
  Rigidbody* attachedRigidbody() const { return attached_.Get(); }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Tells the world that something it mirrors changed (called by the
  // setters); nothing to tell while the collider is out of the world, which
  // reads everything afresh when it comes back.
  void NoteChanged();

 private:
  friend class PhysicsWorld;
  bool isTrigger_ = false;
  bool sensorOnly_ = false;
  glm::vec3 center_{0.0f};
  // The world while the collider is in it, else null.
  PhysicsWorld* world_ = nullptr;
  // Whether the world holds this collider in its list of changed ones (so
  // that it is listed once, and taken off the list when it leaves).
  bool changeNoted_ = false;
  Ref<Rigidbody> attached_;
};

}  // namespace cs
