/*
 * Passes a collider's flag and centre changes, and its enabling and disabling, on to the
 * PhysicsWorld it belongs to.
 */
#include "platform/physics/Collider.h"

#include "platform/physics/PhysicsWorld.h"

namespace cs {

void Collider::SetTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  NoteChanged();
}

void Collider::SetSensorOnly(bool sensor) {
  if (sensor == sensorOnly_) return;
  sensorOnly_ = sensor;
  NoteChanged();
}

void Collider::SetCenter(glm::vec3 localMetres) {
  if (localMetres == center_) return;
  center_ = localMetres;
  NoteChanged();
}

void Collider::NoteChanged() {
  // changeNoted_ keeps a collider from being listed twice before the next step clears it.
  if (world_ && !changeNoted_) world_->NoteChanged(*this);
}

void Collider::OnEnable() {
  PhysicsWorld::Of(engine()).Register(*this);
}

void Collider::OnDisable() {
  if (world_) world_->Unregister(*this);
}

}  // namespace cs
