#include "scenes/CourseBuilder.h"

#include <string>

#include "gameplay/DriveRoute.h"
#include "gameplay/Level.h"
#include "gameplay/Parking.h"
#include "gameplay/data/LevelData.h"
#include "platform/BoxCollider.h"
#include "platform/Image.h"
#include "platform/MeshRenderer.h"
#include "platform/Scene.h"

namespace curbside {

namespace {

cs::Material Look(const char* name, glm::vec3 rgb, float shininess = 0.1f, bool emissive = false) {
  return cs::Material{name, glm::vec4(rgb, 1.0f), shininess, emissive};
}

cs::GameObject* Placed(cs::GameObject& parent, const std::string& name, glm::vec3 pos,
                       glm::vec3 euler) {
  cs::GameObject* go = parent.scene().CreateGameObject(name, &parent.transform());
  go->transform().SetLocalPosition(pos);
  go->transform().SetLocalEulerAngles(euler);
  return go;
}

// A box with a collider (solid or trigger) and optionally a look.
cs::GameObject* BoxObject(cs::GameObject& parent, const std::string& name,
                          const LevelData::Box& box, const char* tag, bool trigger,
                          const cs::Material* look, cs::MeshKind mesh = cs::MeshKind::Box) {
  cs::GameObject* go = Placed(parent, name, box.pos, box.EulerDegrees());
  go->tag = tag;
  auto* col = go->AddComponent<cs::BoxCollider>();
  col->size = box.size;
  col->isTrigger = trigger;
  if (look) {
    auto* r = go->AddComponent<cs::MeshRenderer>();
    r->mesh = mesh;
    r->size = box.size;
    r->material = *look;
  }
  return go;
}

}  // namespace

cs::GameObject* CourseBuilder::Build(cs::Scene& scene, const LevelData& data,
                                     cs::Image* parkingTimer) {
  cs::GameObject* root = scene.CreateGameObject("Level" + std::to_string(data.number));
  root->SetActive(false);
  auto* level = root->AddComponent<Level>();
  level->time = data.time;
  level->coinReward = data.reward;

  cs::GameObject* start = Placed(*root, "StartMarker", data.start.pos, {0, data.start.yaw, 0});
  cs::GameObject* end = Placed(*root, "EndMarker", data.end.pos, {0, data.end.yaw, 0});
  level->vehiclePos = start;
  level->endingPos = end;

  static const cs::Material kRoad = Look("Asphalt", {0.22f, 0.23f, 0.25f});
  static const cs::Material kRamp = Look("RampConcrete", {0.62f, 0.58f, 0.52f});
  static const cs::Material kWall = Look("WallConcrete", {0.75f, 0.74f, 0.70f});
  static const cs::Material kKerb = Look("KerbRedWhite", {0.85f, 0.2f, 0.2f});
  static const cs::Material kCheck = Look("CheckpointGate", {0.2f, 0.8f, 1.0f}, 0.3f, true);
  static const cs::Material kFuel = Look("FuelCanRed", {0.9f, 0.15f, 0.1f}, 0.5f);
  static const cs::Material kHurdle = Look("BarrierOrange", {1.0f, 0.5f, 0.05f}, 0.2f);
  static const cs::Material kFinish = Look("FinishChequer", {1.0f, 1.0f, 1.0f}, 0.2f, true);

  int n = 0;
  for (const auto& shape : data.geometry) {
    const cs::Material* look = &kRoad;
    const char* name = "Road";
    switch (shape.kind) {
      case LevelData::ShapeKind::Road:
        break;
      case LevelData::ShapeKind::Ramp:
        look = &kRamp;
        name = "Ramp";
        break;
      case LevelData::ShapeKind::Wall:
        look = &kWall;
        name = "Wall";
        break;
      case LevelData::ShapeKind::Kerb:
        look = &kKerb;
        name = "Kerb";
        break;
    }
    BoxObject(*root, std::string(name) + std::to_string(++n), shape, "Untagged", false, look);
  }
  n = 0;
  for (const auto& cp : data.checkpoints)
    BoxObject(*root, "CheckPoint" + std::to_string(++n), cp, "CheckPoint", true, &kCheck,
              cs::MeshKind::Plane);
  n = 0;
  for (const auto& can : data.fuelCans) {
    auto* go = BoxObject(*root, "FuelCan" + std::to_string(++n), can, "FuelCan", true, nullptr);
    auto* r = go->AddComponent<cs::MeshRenderer>();
    r->size = {0.6f, 0.9f, 0.4f};
    r->material = kFuel;
  }
  n = 0;
  for (const auto& h : data.hurdles)
    BoxObject(*root, "Hurdle" + std::to_string(++n), h, "Hurdles", true, &kHurdle);
  if (data.finish)
    BoxObject(*root, "Finish", *data.finish, "FinalDestination", true, &kFinish,
              cs::MeshKind::Plane);
  if (data.bay) {
    auto* bay = BoxObject(*root, "ParkingBay", *data.bay, "Untagged", true, nullptr);
    auto* r = bay->AddComponent<cs::MeshRenderer>();
    r->mesh = cs::MeshKind::Plane;
    r->size = {data.bay->size.x, 0.05f, data.bay->size.z};
    r->offset = {0, -data.bay->size.y * 0.5f + 0.03f, 0};
    auto* p = bay->AddComponent<Parking>();
    p->mat = {Look("BayIdle", {0.9f, 0.9f, 0.9f}, 0.1f, true),
              Look("BayTouched", {1.0f, 0.85f, 0.1f}, 0.1f, true),
              Look("BayTiming", {0.2f, 0.5f, 1.0f}, 0.1f, true),
              Look("BayParked", {0.1f, 0.9f, 0.2f}, 0.1f, true)};
    r->material = p->mat[0];
    p->rend = r;
    p->timerImg = parkingTimer;
  }

  auto* route = root->AddComponent<DriveRoute>();
  for (const auto& wp : data.autoplay) {
    // Route points are written in level space; the level root sits at the
    // origin, so they are world points too.
    route->waypoints.push_back({wp.pos, wp.speedKmh > 0 ? wp.speedKmh : 10.0f, wp.reverse});
  }
  return root;
}

}  // namespace curbside
