#include "scenes/CarBuilder.h"

#include "audio/CarEngineSound.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/VehicleController.h"

namespace curbside {

using namespace cs;

VehicleController& CarBuilder::Build(GameObject& root, const VehicleTuning& settings) {
  root.tag = kBodyTag;
  auto* body = root.AddComponent<Rigidbody>();
  body->SetMass(settings.mass);
  body->SetAngularDrag(0.5f);  // settles wobbles after kerbs and landings

  auto* box = root.AddComponent<BoxCollider>();
  box->SetCenter(settings.bodyCenter);
  box->SetSize(settings.bodySize);

  auto* vehicle = root.AddComponent<VehicleController>();
  vehicle->settings = settings;
  // Right after the controller: the hum is updated where the frame passes
  // the controller. Silent until the scene gives it its source.
  root.AddComponent<CarEngineSound>();
  for (int i = 0; i < VehicleController::kWheelCount; ++i) {
    GameObject* wheel = root.scene().CreateGameObject(kWheelNames[i], &root.transform());
    wheel->tag = kWheelNames[i];
    wheel->transform().SetLocalPosition(vehicle->WheelRestPosition(i));
    auto* sphere = wheel->AddComponent<SphereCollider>();
    sphere->SetRadius(settings.wheelRadius);
    sphere->SetSensorOnly(true);
    // The controller knows its wheels by index, not by name.
    vehicle->wheels[static_cast<std::size_t>(i)] = wheel;
  }
  return *vehicle;
}

GameObject& CarBuilder::Create(Scene& scene, const VehicleTuning& settings, std::string name,
                               Transform* parent) {
  Engine& engine = scene.engine();
  engine.BeginConstruction();
  GameObject* root = scene.CreateGameObject(std::move(name), parent);
  Build(*root, settings);
  engine.EndConstruction();
  return *root;
}

}  // namespace curbside
