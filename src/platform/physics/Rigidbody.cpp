/*
 * Holds what game code asks of a body until the physics step picks it up. Setting changes raise
 * one shared flag, and only when the value differs; velocities carry their own flags, and forces
 * add up. Enabling and disabling enter the body in the engine's world and take it out.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/physics/PhysicsWorld.h"

namespace cs {

namespace {
// Stores `value` in `field`; true when that changed it.
template <typename T>
bool Store(T& field, T value) {
  if (field == value) return false;
  field = value;
  return true;
}
}  // namespace

void Rigidbody::SetMass(float kg) {
  if (Store(mass_, kg)) settingsChanged_ = true;
}

void Rigidbody::SetDrag(float perSecond) {
  if (Store(drag_, perSecond)) settingsChanged_ = true;
}

void Rigidbody::SetAngularDrag(float perSecond) {
  if (Store(angularDrag_, perSecond)) settingsChanged_ = true;
}

void Rigidbody::SetUseGravity(bool use) {
  if (Store(useGravity_, use)) settingsChanged_ = true;
}

void Rigidbody::SetKinematic(bool kinematic) {
  if (Store(isKinematic_, kinematic)) settingsChanged_ = true;
}

// Flagged without comparing, so setting the value already stored still counts as a set.
void Rigidbody::SetVelocity(glm::vec3 metresPerSecond) {
  velocity_ = metresPerSecond;
  velocitySet_ = true;
}

void Rigidbody::SetAngularVelocity(glm::vec3 radiansPerSecond) {
  angularVelocity_ = radiansPerSecond;
  angularVelocitySet_ = true;
}

// Calls accumulate: 100 N twice before a step makes 200 N.
void Rigidbody::AddForce(glm::vec3 newtons) {
  force_ += newtons;
}

void Rigidbody::AddTorque(glm::vec3 newtonMetres) {
  torque_ += newtonMetres;
}

void Rigidbody::OnEnable() {
  PhysicsWorld::Of(engine()).Register(*this);
}

void Rigidbody::OnDisable() {
  if (world_) world_->Unregister(*this);
}

}  // namespace cs
