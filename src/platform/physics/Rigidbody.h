#pragma once
// A body that physics moves: its object's Transform follows the body after
// every step. Its shape is the compound of the solid colliders on its object
// and its children (a car body; the wheel sensors do not count). The centre
// of mass is the object's origin.
//
// A kinematic body (SetKinematic) is moved by game code through its
// Transform and pushes dynamic bodies with the speed of that move; gravity,
// forces and set velocities leave it alone. Released (flag off), it starts
// at rest.
// Moving a dynamic body's Transform teleports the body (velocity kept).
//
// Units: kg, metres, seconds, radians; vectors in world axes. The setters
// tell the world of the change, which takes effect at the next physics step;
// velocities read back what the last step left, or what was set since.
#include <glm/glm.hpp>

#include "platform/engine/Component.h"

namespace cs {

class PhysicsWorld;

class Rigidbody : public Component {
 public:
  float mass() const { return mass_; }  // kg; below 0.0001 counts as 0.0001
  void SetMass(float kg);
  // 1/s: free speed decays as e^(-drag * t).
  float drag() const { return drag_; }
  void SetDrag(float perSecond);
  float angularDrag() const { return angularDrag_; }  // 1/s, the same for spin
  void SetAngularDrag(float perSecond);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  bool isKinematic() const { return isKinematic_; }
  void SetKinematic(bool kinematic);

  glm::vec3 velocity() const { return velocity_; }  // m/s
  void SetVelocity(glm::vec3 metresPerSecond);
  glm::vec3 angularVelocity() const { return angularVelocity_; }  // rad/s
  void SetAngularVelocity(glm::vec3 radiansPerSecond);
  // Newtons at the centre of mass, for the next step only.
  void AddForce(glm::vec3 newtons);
  // Newton-metres, for the next step only.
  void AddTorque(glm::vec3 newtonMetres);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  PhysicsWorld* world_ = nullptr;
  glm::vec3 velocity_{0.0f};
  glm::vec3 angularVelocity_{0.0f};
  glm::vec3 force_{0.0f};
  glm::vec3 torque_{0.0f};
  // Set by game code, waiting for the next step to reach Bullet: the
  // settings above, the velocities.
  bool settingsChanged_ = false;
  bool velocitySet_ = false;
  bool angularVelocitySet_ = false;
};

}  // namespace cs
