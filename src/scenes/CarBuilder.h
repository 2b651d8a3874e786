#pragma once
// Builds a drivable car: a root tagged "Player" with a Rigidbody, the body's
// BoxCollider, a VehicleController and its CarEngineSound (whose source the
// scene sets), and four wheel children named and tagged "Wheel_FL",
// "Wheel_FR", "Wheel_BL", "Wheel_BR", each with a sensor SphereCollider of
// the wheel's radius (parking bays count them; they never touch the ground,
// the suspension rays do), handed to the controller in its wheel order.
#include <string>

#include "platform/physics/VehicleTuning.h"

namespace cs {
class GameObject;
class Scene;
class Transform;
class VehicleController;
}  // namespace cs

namespace curbside {

using cs::GameObject;
using cs::Scene;
using cs::Transform;
using cs::VehicleController;
using cs::VehicleTuning;

class CarBuilder {
 public:
  static constexpr const char* kBodyTag = "Player";
  static constexpr const char* kWheelNames[4] = {"Wheel_FL", "Wheel_FR", "Wheel_BL", "Wheel_BR"};

  // Fills `root` (inside a scene or template builder, or any fresh object).
  static VehicleController& Build(GameObject& root, const VehicleTuning& settings);
  // A new car in `scene`, under `parent` when given; its hooks run when it
  // is complete.
  static GameObject& Create(Scene& scene, const VehicleTuning& settings, std::string name = "Car",
                            Transform* parent = nullptr);
};

}  // namespace curbside
