#pragma once
// The tuning of one car: engine, brakes, grip, suspension and the layout of
// its body and wheels. Lengths in metres in the car root's local axes
// (+X right, +Y up, +Z forward, origin at the centre of mass), forces in
// newtons, speeds in km/h, angles in degrees.
#include <glm/glm.hpp>

namespace cs {

struct VehicleTuning {
  enum class Drive { Front, Rear, All };

  float mass = 1200.0f;            // kg, given to the car's Rigidbody
  float engineForce = 6000.0f;     // total drive force at full throttle
  float brakeForce = 3000.0f;      // per wheel at full brake
  float handbrakeForce = 6000.0f;  // per rear wheel
  float engineBraking = 150.0f;    // per wheel while coasting (no throttle, no brake)
  float topSpeed = 120.0f;         // km/h forward; the engine force cuts off above it
  float reverseSpeed = 30.0f;      // km/h backward, the same for reverse
  float steerAngle = 30.0f;        // front wheels' angle at full steer
  float grip = 2.0f;               // tyre friction coefficient (Bullet's friction slip)
  Drive drive = Drive::Rear;

  // Suspension: stiffness and damping per kg of car (Bullet's units), so a
  // heavier car sags the same.
  float suspensionStiffness = 30.0f;
  float suspensionCompression = 3.3f;  // damping while compressing
  float suspensionRelaxation = 4.4f;   // damping while extending
  float suspensionRestLength = 0.3f;   // metres of travel below the mount at rest
  float rollInfluence = 0.1f;  // 0 = side forces at the centre of mass (never rolls), 1 = real

  // Layout.
  glm::vec3 bodySize{1.8f, 0.7f, 4.2f};     // the body box, full size
  glm::vec3 bodyCenter{0.0f, 0.25f, 0.0f};  // the body box's centre
  float wheelRadius = 0.35f;
  float wheelWidth = 0.25f;  // for drawing only
  float halfTrack = 0.8f;    // wheel centre distance from the middle, sideways
  float frontAxle = 1.3f;    // front wheels' Z
  float rearAxle = -1.3f;    // rear wheels' Z
  float suspensionMount =
      0.2f;  // Y of the suspension mounts (rest wheel centre = mount - rest length)
};

}  // namespace cs
