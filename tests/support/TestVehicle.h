#pragma once
// A raycast vehicle made of engine parts alone, for the engine's own physics
// tests: a root tagged kTag with a Rigidbody (the tuning's mass), a body
// BoxCollider of the tuning's body size and centre and a VehicleController,
// and four wheel children, each with a sensor SphereCollider of the wheel
// radius, named kWheelNames and handed to the controller in its wheel order.
// Built complete (its hooks run once it is), at the scene's root.
#include <cstddef>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/VehicleController.h"
#include "platform/physics/VehicleTuning.h"

namespace curbside::testing {

struct TestVehicle {
  static constexpr const char* kTag = "Vehicle";
  // In the controller's wheel order (VehicleController::kFrontLeft ...).
  static constexpr const char* kWheelNames[cs::VehicleController::kWheelCount] = {
      "FrontLeft", "FrontRight", "BackLeft", "BackRight"};

  static cs::GameObject& Create(cs::Scene& scene, const cs::VehicleTuning& settings = {},
                                std::string name = "Vehicle") {
    cs::Engine& engine = scene.engine();
    engine.BeginConstruction();
    cs::GameObject* root = scene.CreateGameObject(std::move(name));
    root->tag = kTag;
    auto* body = root->AddComponent<cs::Rigidbody>();
    body->SetMass(settings.mass);
    body->SetAngularDrag(0.5f);
    auto* box = root->AddComponent<cs::BoxCollider>();
    box->SetCenter(settings.bodyCenter);
    box->SetSize(settings.bodySize);
    auto* vehicle = root->AddComponent<cs::VehicleController>();
    vehicle->settings = settings;
    for (int i = 0; i < cs::VehicleController::kWheelCount; ++i) {
      const auto w = static_cast<std::size_t>(i);
      cs::GameObject* wheel = scene.CreateGameObject(kWheelNames[w], &root->transform());
      wheel->transform().SetLocalPosition(vehicle->WheelRestPosition(i));
      auto* sphere = wheel->AddComponent<cs::SphereCollider>();
      sphere->SetRadius(settings.wheelRadius);
      sphere->SetSensorOnly(true);
      vehicle->wheels[w] = wheel;
    }
    engine.EndConstruction();
    return *root;
  }
};

}  // namespace curbside::testing
