#include "scenes/CarLook.h"

#include <string>

#include "kit/Shapes.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/mesh/MeshRenderer.h"

namespace curbside {

namespace {
constexpr glm::vec4 kBlack{0.06f, 0.06f, 0.07f, 1.0f};
constexpr glm::vec4 kChrome{0.75f, 0.77f, 0.8f, 1.0f};
constexpr glm::vec4 kLamp{1.0f, 0.95f, 0.7f, 1.0f};

// One box part: `at` and `size` in the car's local metres.
void Part(cs::GameObject& car, const std::string& name, glm::vec3 at, glm::vec3 size,
          glm::vec4 color, float shininess = 0.4f, bool emissive = false,
          Shape shape = Shape::Box) {
  cs::GameObject* go = car.scene().CreateGameObject(name, &car.transform());
  auto* look = go->AddComponent<cs::MeshRenderer>();
  Shapes::Set(*look, shape, size, at);
  look->SetMaterial({car.name + name, color, shininess, emissive});
}
}  // namespace

void CarLook::AddParts(cs::GameObject& car, const RosterData::Car& data, glm::vec3 bodyOffset) {
  const glm::vec3 s = data.size;
  const glm::vec4 paint(data.body, 1.0f);
  const float top = bodyOffset.y + s.y * 0.5f;    // roof height
  const float deck = bodyOffset.y + s.y * 0.05f;  // about the waist line
  const float rear = -s.z * 0.5f;
  const float front = s.z * 0.5f;
  if (data.name == "Pickup") {
    // An open bed behind the cab: dark floor, painted side walls and tailgate.
    Part(car, "Bed", {0, deck + 0.02f, rear + s.z * 0.2f}, {s.x * 0.9f, 0.06f, s.z * 0.38f},
         kBlack);
    for (float side : {-1.0f, 1.0f})
      Part(car, side < 0 ? "BedWallL" : "BedWallR",
           {side * s.x * 0.46f, deck + 0.2f, rear + s.z * 0.2f}, {0.08f, 0.4f, s.z * 0.4f}, paint);
    Part(car, "Tailgate", {0, deck + 0.2f, rear + 0.04f}, {s.x * 0.92f, 0.4f, 0.08f}, paint);
  } else if (data.name == "Coupe") {
    Part(car, "LipSpoiler", {0, deck + 0.16f, rear + 0.2f}, {s.x * 0.85f, 0.06f, 0.3f}, kBlack);
  } else if (data.name == "Rally") {
    Part(car, "Wing", {0, top - 0.05f, rear + 0.25f}, {s.x * 0.95f, 0.06f, 0.45f}, kBlack);
    for (float side : {-1.0f, 1.0f})
      Part(car, side < 0 ? "WingPostL" : "WingPostR",
           {side * s.x * 0.35f, top - 0.25f, rear + 0.3f}, {0.06f, 0.35f, 0.2f}, kBlack);
    Part(car, "LampBar", {0, top + 0.05f, 0.35f}, {s.x * 0.7f, 0.1f, 0.12f}, kBlack);
    for (int i = 0; i < 4; ++i)
      Part(car, "Lamp" + std::to_string(i + 1),
           {(-0.75f + 0.5f * i) * s.x * 0.3f, top + 0.05f, 0.42f}, {0.14f, 0.14f, 0.04f}, kLamp,
           0.9f, true);
    Part(car, "Stripe", {0, top + 0.005f, 0}, {0.35f, 0.01f, s.z * 0.45f},
         {0.1f, 0.35f, 0.9f, 1.0f});
  } else if (data.name == "F1") {
    // An open-wheel car: the closed body goes, and a narrow tub with side
    // pods, a long nose and an engine cover sits low between the wheels
    // (the renderer draws the wheels of a car in play; a showroom model has
    // its own), with wings front and back, the driver's helmet in the open
    // cockpit and a roll hoop.
    if (auto* body = car.GetComponent<cs::MeshRenderer>(); body && Shapes::IsCarBody(*body))
      body->SetEnabled(false);
    const float floor = bodyOffset.y - s.y * 0.5f + 0.12f;  // the tub's underside
    const float tubH = 0.42f;
    const float tubY = floor + tubH * 0.5f;
    Part(car, "Tub", {0, tubY, -0.1f}, {0.72f, tubH, s.z * 0.5f}, paint, 0.6f);
    Part(car, "Nose", {0, floor + 0.15f, front - s.z * 0.19f}, {0.36f, 0.26f, s.z * 0.34f}, paint,
         0.6f);
    for (float side : {-1.0f, 1.0f})
      Part(car, side < 0 ? "SidePodL" : "SidePodR", {side * 0.52f, floor + 0.17f, -0.25f},
           {0.36f, 0.34f, s.z * 0.3f}, paint, 0.6f);
    Part(car, "EngineCover", {0, floor + tubH + 0.12f, rear + s.z * 0.3f}, {0.5f, 0.26f, 1.1f},
         paint, 0.6f);
    Part(car, "Cockpit", {0, floor + tubH + 0.005f, 0.15f}, {0.5f, 0.02f, 0.7f}, kBlack);
    Part(car, "FrontWing", {0, floor + 0.03f, front - 0.15f}, {s.x * 1.02f, 0.05f, 0.4f}, kBlack);
    for (float side : {-1.0f, 1.0f})
      Part(car, side < 0 ? "FrontWingPlateL" : "FrontWingPlateR",
           {side * s.x * 0.51f, floor + 0.12f, front - 0.15f}, {0.04f, 0.22f, 0.45f}, paint);
    Part(car, "RearWing", {0, floor + 0.95f, rear + 0.15f}, {s.x * 0.78f, 0.08f, 0.45f}, kBlack);
    for (float side : {-1.0f, 1.0f})
      Part(car, side < 0 ? "RearWingPlateL" : "RearWingPlateR",
           {side * s.x * 0.39f, floor + 0.75f, rear + 0.15f}, {0.05f, 0.5f, 0.55f}, paint);
    Part(car, "WingPylon", {0, floor + 0.7f, rear + 0.3f}, {0.12f, 0.45f, 0.2f}, kBlack);
    Part(car, "Helmet", {0, floor + tubH + 0.16f, 0.0f}, {0.28f, 0.28f, 0.3f},
         {0.95f, 0.85f, 0.1f, 1.0f}, 0.8f);
    Part(car, "RollHoop", {0, floor + tubH + 0.25f, -0.32f}, {0.22f, 0.34f, 0.14f}, kBlack);
  } else if (data.name == "Hatch") {
    // A hatchback: the roof runs on to a square tail with a rear window.
    Part(car, "HatchTail", {0, (deck + top) * 0.5f - 0.04f, rear + s.z * 0.14f},
         {s.x * 0.8f, top - deck - 0.1f, s.z * 0.22f}, paint, 0.6f);
    Part(car, "RearWindow", {0, top - (top - deck) * 0.3f, rear + s.z * 0.03f - 0.01f},
         {s.x * 0.66f, (top - deck) * 0.36f, 0.02f}, {0.12f, 0.16f, 0.22f, 1.0f}, 0.9f);
    Part(car, "RoofSpoiler", {0, top - 0.06f, rear + s.z * 0.05f}, {s.x * 0.78f, 0.05f, 0.2f},
         kBlack);
  } else if (data.name == "Sedan") {
    // A saloon: chrome trim along the waist and a lip on the boot lid.
    for (float side : {-1.0f, 1.0f})
      Part(car, side < 0 ? "TrimL" : "TrimR", {side * (s.x * 0.5f + 0.005f), deck, 0},
           {0.02f, 0.05f, s.z * 0.7f}, kChrome, 0.9f);
    Part(car, "BootLip", {0, deck + 0.04f, rear + 0.12f}, {s.x * 0.7f, 0.04f, 0.16f}, kChrome,
         0.9f);
  } else if (data.endless) {
    Part(car, "RoofBar", {0, top + 0.04f, -0.1f}, {s.x * 0.75f, 0.05f, 0.08f}, kChrome, 0.8f);
  }
}

void CarLook::AddWheels(cs::GameObject& model, const RosterData::Car& data, glm::vec3 bodyOffset) {
  const glm::vec3 s = data.size;
  const float radius = 0.35f;
  const float y = bodyOffset.y - s.y * 0.5f + 0.15f;  // as the vehicle places them
  const float axle = s.z * 0.5f - 0.8f;
  const float side = s.x * 0.5f - 0.1f;
  for (int i = 0; i < 4; ++i) {
    const glm::vec3 at{i % 2 ? side : -side, y, i < 2 ? axle : -axle};
    Part(model, "Wheel" + std::to_string(i + 1), at, {0.28f, 2 * radius, 2 * radius},
         {0.08f, 0.08f, 0.09f, 1.0f}, 0.3f, false, Shape::Cylinder);
    Part(model, "Hub" + std::to_string(i + 1), at, {0.3f, radius, radius}, kChrome, 0.8f, false,
         Shape::Cylinder);
  }
}

}  // namespace curbside
