#pragma once
// A raycast vehicle on the Rigidbody of its object: four wheels, each a
// suspension ray from a mount on the body, driven by throttle, brake, steer
// and handbrake. Whoever builds the vehicle hands it the objects that stand
// for its wheels (`wheels`, usually children with sensor colliders): they
// are placed on their wheels after every physics step while the engine
// presents (Engine::presents); their colliders follow the wheels in every
// step either way, so triggers see them headless too. Renderers draw the
// wheels from this controller's state (WheelCompression, WheelSteer,
// WheelSpin); sounds follow currentSpeed.
//
// Inputs hold until changed. Throttle against the direction of travel brakes
// first, then drives the other way. The engine force cuts off at
// `settings.topSpeed` forward and `settings.reverseSpeed` backward.
#include <array>

#include <glm/glm.hpp>

#include "platform/engine/Ref.h"
#include "platform/engine/Registered.h"
#include "platform/physics/VehicleTuning.h"

namespace cs {

class GameObject;
class PhysicsWorld;
class Rigidbody;

class VehicleController : public Registered<VehicleController> {
 public:
  // Wheel indexes; the front two steer.
  static constexpr int kFrontLeft = 0;
  static constexpr int kFrontRight = 1;
  static constexpr int kBackLeft = 2;
  static constexpr int kBackRight = 3;
  static constexpr int kWheelCount = 4;

  VehicleTuning settings;
  float throttle = 0.0f;  // -1 (full reverse) .. 1 (full ahead)
  float brake = 0.0f;     // 0 .. 1
  float steer = 0.0f;     // -1 (full left) .. 1 (full right)
  bool handbrake = false;
  // Objects that follow the wheels, in wheel index order (kFrontLeft ..
  // kBackRight); any may be empty.
  std::array<Ref<GameObject>, kWheelCount> wheels;

  // Speed along the car's forward axis, km/h (negative backward), measured
  // at the last physics step.
  float currentSpeed() const { return currentSpeed_; }
  // Sets the speed value and stops the drive (the respawn does this with 0):
  // throttle, brake and handbrake drop to rest and the wheels stop spinning;
  // the body's velocity is left alone. The next step measures again.
  void SetCurrentSpeed(float kmh);

  // Where wheel `i`'s centre sits at rest, in the root's local metres.
  glm::vec3 WheelRestPosition(int i) const;
  // Wheel state after the last step, for renderers: spin about the axle and
  // steer about the up axis in degrees, suspension compression in metres
  // from rest (positive = compressed), ground contact.
  float WheelSpin(int i) const;
  float WheelSteer(int i) const { return steerAngle_.at(static_cast<std::size_t>(i)); }
  float WheelCompression(int i) const { return compression_.at(static_cast<std::size_t>(i)); }
  bool WheelGrounded(int i) const { return grounded_.at(static_cast<std::size_t>(i)); }
  // Force the engine pushes wheel `i` with now, newtons.
  float WheelDriveForce(int i) const { return driveForce_.at(static_cast<std::size_t>(i)); }

  Rigidbody* rigidbody() const;

  void OnEnable() override;
  void OnDisable() override;
  // Turns the inputs into per-wheel drive, brake and steer for this step.
  void FixedUpdate() override;

 private:
  friend class PhysicsWorld;
  using PerWheel = std::array<float, kWheelCount>;

  PhysicsWorld* world_ = nullptr;
  // The body found last (asked every step); looked up again once it goes.
  mutable Ref<Rigidbody> body_;
  float currentSpeed_ = 0.0f;
  bool stopWheels_ = false;  // the world zeroes the wheels' spin at the next step
  PerWheel driveForce_{};    // newtons
  PerWheel brakeForce_{};    // newtons
  PerWheel steerAngle_{};    // degrees
  // Bullet's wheel turn as it left it, radians, any size: WheelSpin wraps
  // it when asked (only drawn frames ask), not every step.
  PerWheel spinRadians_{};
  PerWheel compression_{};  // metres
  std::array<bool, kWheelCount> grounded_{};
};

}  // namespace cs
