/*
 * Turns the driver's inputs into drive force, brake force and steering angle for each wheel.
 * FixedUpdate fills the per-wheel arrays from the inputs, the tuning in settings and the current
 * speed; nothing here moves the car itself. The body is looked up on demand and remembered.
 */
#include "platform/physics/VehicleController.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace cs {
namespace {
// Below this speed (km/h) throttle against the direction of travel drives
// instead of braking, so a stopped car can reverse.
constexpr float kStandstill = 1.0f;
}  // namespace

// Clears the pedals and drive forces too, so old input does not act on the new speed; steer is
// kept.
void VehicleController::SetCurrentSpeed(float kmh) {
  currentSpeed_ = kmh;
  throttle = 0.0f;
  brake = 0.0f;
  handbrake = false;
  driveForce_.fill(0.0f);
  stopWheels_ = true;
}

// fmod keeps the sign, so a spin of -450 degrees gives -90 and is returned as 270.
float VehicleController::WheelSpin(int i) const {
  const float w = std::fmod(glm::degrees(spinRadians_.at(static_cast<std::size_t>(i))), 360.0f);
  return w < 0.0f ? w + 360.0f : w;
}

glm::vec3 VehicleController::WheelRestPosition(int i) const {
  const bool left = i == kFrontLeft || i == kBackLeft;
  const bool front = i == kFrontLeft || i == kFrontRight;
  return {left ? -settings.halfTrack : settings.halfTrack,
          settings.suspensionMount - settings.suspensionRestLength,
          front ? settings.frontAxle : settings.rearAxle};
}

Rigidbody* VehicleController::rigidbody() const {
  if (Rigidbody* kept = body_.Get()) return kept;
  Rigidbody* found = GetComponent<Rigidbody>();
  body_ = found;
  return found;
}

void VehicleController::OnEnable() {
  PhysicsWorld::Of(engine()).Register(*this);
}

void VehicleController::OnDisable() {
  if (world_) world_->Unregister(*this);
}

void VehicleController::FixedUpdate() {
  // Cheap to repeat, as SetMass ignores an unchanged value.
  if (Rigidbody* body = rigidbody()) body->SetMass(settings.mass);

  const float gas = std::clamp(throttle, -1.0f, 1.0f);
  const float pedal = std::clamp(brake, 0.0f, 1.0f);
  const float speed = currentSpeed_;

  float drive = 0.0f;
  float braking = pedal * settings.brakeForce;
  // Throttle -0.5 at 30 km/h brakes with half of brakeForce; at 0.5 km/h it drives in reverse.
  const bool against = (gas > 0.0f && speed < -kStandstill) || (gas < 0.0f && speed > kStandstill);
  if (against) {
    braking = std::max(braking, std::abs(gas) * settings.brakeForce);
  } else if (pedal <= 0.0f) {
    drive = gas * settings.engineForce;
    if (drive > 0.0f && speed >= settings.topSpeed) drive = 0.0f;
    if (drive < 0.0f && speed <= -settings.reverseSpeed) drive = 0.0f;
  }
  // Also reached at full throttle once the speed limit has cut the drive to zero.
  if (drive == 0.0f && braking == 0.0f) braking = settings.engineBraking;

  const bool frontDriven = settings.drive != VehicleTuning::Drive::Rear;
  const bool rearDriven = settings.drive != VehicleTuning::Drive::Front;
  // Either 2 or 4, never 0, since one drive value cannot rule out both axles. A drive of 4000 on
  // four wheels gives 1000 each.
  const float drivenCount = (frontDriven ? 2.0f : 0.0f) + (rearDriven ? 2.0f : 0.0f);
  const float steerDegrees = std::clamp(steer, -1.0f, 1.0f) * settings.steerAngle;

  for (int i = 0; i < kWheelCount; ++i) {
    const auto w = static_cast<std::size_t>(i);
    const bool front = i == kFrontLeft || i == kFrontRight;
    const bool driven = front ? frontDriven : rearDriven;
    driveForce_[w] = driven ? drive / drivenCount : 0.0f;
    brakeForce_[w] = braking;
    // Rear wheels only; the max keeps a stronger foot brake from being weakened.
    if (!front && handbrake) {
      driveForce_[w] = 0.0f;
      brakeForce_[w] = std::max(braking, settings.handbrakeForce);
    }
    steerAngle_[w] = front ? steerDegrees : 0.0f;
  }
}

}  // namespace cs
