#include "platform/physics/Rigidbody.h"

#include "platform/physics/PhysicsWorld.h"

namespace cs {

void Rigidbody::SetVelocity(glm::vec3 metresPerSecond) {
  velocity_ = metresPerSecond;
  velocitySet_ = true;
}

void Rigidbody::SetAngularVelocity(glm::vec3 radiansPerSecond) {
  angularVelocity_ = radiansPerSecond;
  angularVelocitySet_ = true;
}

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
