#pragma once
// A body that physics moves: its object's Transform follows the body after
// every step. Its shape is the compound of the solid colliders on its object
// and its children (a car body; the wheel sensors do not count). The centre
// of mass is the object's origin.
//
// A kinematic body (`isKinematic`) is moved by game code through its
// Transform and pushes dynamic bodies with the speed of that move; gravity,
// forces and set velocities leave it alone. Released (flag off), it starts
// at rest.
// Moving a dynamic body's Transform teleports the body (velocity kept).
//
// Units: kg, metres, seconds, radians; vectors in world axes. Fields take
// effect at the next physics step; velocities read back what the last step
// left, or what was set since.
#include <glm/glm.hpp>

#include "platform/engine/Component.h"

namespace cs {

class PhysicsWorld;

class Rigidbody : public Component {
 public:
  float mass = 1.0f;          // kg; below 0.0001 counts as 0.0001
  float drag = 0.0f;          // 1/s: free speed decays as e^(-drag * t)
  float angularDrag = 0.05f;  // 1/s, the same for spin
  bool useGravity = true;
  bool isKinematic = false;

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
  PhysicsWorld* world_ = nullptr;
  glm::vec3 velocity_{0.0f};
  glm::vec3 angularVelocity_{0.0f};
  glm::vec3 force_{0.0f};
  glm::vec3 torque_{0.0f};
  // Set by game code, waiting for the next step to reach Bullet.
  bool velocitySet_ = false;
  bool angularVelocitySet_ = false;
};

}  // namespace cs
