#include "scenes/EndlessTrackBuilder.h"

#include <string>

#include "gameplay/BossModeProperties.h"
#include "gameplay/GameManager.h"
#include "gameplay/PieceRoute.h"
#include "gameplay/SpawnNextTrackEvent.h"
#include "platform/BoxCollider.h"
#include "platform/MeshRenderer.h"
#include "platform/Prefab.h"
#include "platform/Scene.h"
#include "scenes/TrackPiece.h"
#include "scenes/TrackPieceLoader.h"
#include "scenes/TrackPool.h"

namespace curbside {

namespace {

cs::Material Look(const char* name, glm::vec3 rgb, float shininess = 0.1f, bool emissive = false) {
  return cs::Material{name, glm::vec4(rgb, 1.0f), shininess, emissive};
}

cs::GameObject* BoxObject(cs::GameObject& parent, const std::string& name,
                          const LevelData::Box& box, const char* tag, bool trigger,
                          const cs::Material* look, cs::MeshKind mesh = cs::MeshKind::Box) {
  cs::GameObject* go = parent.scene().CreateGameObject(name, &parent.transform());
  go->transform().SetLocalPosition(box.pos);
  go->transform().SetLocalEulerAngles(box.EulerDegrees());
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

void BuildPiece(const TrackPiece& piece, cs::GameObject& root) {
  static const cs::Material kRoad = Look("Asphalt", {0.22f, 0.23f, 0.25f});
  static const cs::Material kDeck = Look("BridgeDeck", {0.45f, 0.32f, 0.2f});
  static const cs::Material kRamp = Look("RampConcrete", {0.62f, 0.58f, 0.52f});
  static const cs::Material kWall = Look("WallConcrete", {0.75f, 0.74f, 0.70f});
  static const cs::Material kKerb = Look("KerbRedWhite", {0.85f, 0.2f, 0.2f});
  static const cs::Material kCheck = Look("CheckpointGate", {0.2f, 0.8f, 1.0f}, 0.3f, true);
  static const cs::Material kFuel = Look("FuelCanRed", {0.9f, 0.15f, 0.1f}, 0.5f);

  const bool bridge = piece.boss && piece.boss->mode == GameManager::BossMode::Bridges;
  int n = 0;
  for (const auto& shape : piece.geometry) {
    const cs::Material* look = &kRoad;
    const char* name = "Road";
    switch (shape.kind) {
      case LevelData::ShapeKind::Road:
        // The narrow deck of a bridge section stands out from the road.
        if (bridge && shape.size.x < piece.joinWidth) look = &kDeck;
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
    BoxObject(root, std::string(name) + std::to_string(++n), shape, "Untagged", false, look);
  }
  cs::GameObject* checkpoint = BoxObject(root, "CheckPoint", piece.checkpoint, "CheckPoint", true,
                                         &kCheck, cs::MeshKind::Plane);
  n = 0;
  for (const auto& can : piece.fuelCans) {
    auto* go = BoxObject(root, "FuelCan" + std::to_string(++n), can, "FuelCan", true, nullptr);
    auto* r = go->AddComponent<cs::MeshRenderer>();
    r->size = {0.6f, 0.9f, 0.4f};
    r->material = kFuel;
  }
  cs::GameObject* exit = root.scene().CreateGameObject("Exit", &root.transform());
  exit->transform().SetLocalPosition(piece.exit);
  // The trigger sits on an object of its own: it is switched off when it
  // fires, and the road must stay.
  cs::GameObject* next = BoxObject(root, "NextTrigger", piece.next, "Untagged", true, nullptr);
  auto* spawn = next->AddComponent<SpawnNextTrackEvent>();
  spawn->nextPoint = exit;
  spawn->checkPoint = checkpoint;

  auto* route = root.AddComponent<PieceRoute>();
  for (const auto& wp : piece.waypoints) route->waypoints.push_back({wp.pos, wp.speedKmh, false});
  if (piece.boss) {
    auto* boss = root.AddComponent<BossModeProperties>();
    boss->mode = piece.boss->mode;
    boss->timeToCross = piece.boss->timeToCross;
  }
}

}  // namespace

cs::Prefab EndlessTrackBuilder::Template(const TrackPiece& piece) {
  return cs::Prefab{piece.name, [piece](cs::GameObject& root) { BuildPiece(piece, root); }};
}

void EndlessTrackBuilder::Fill(GameManager& manager, const TrackPool& pool, cs::Scene& scene) {
  TrackPieceLoader::CheckPool(pool);
  manager.amountToPool = pool.amount;
  manager.trackTemplates.clear();
  for (const auto& piece : pool.templates) manager.trackTemplates.push_back(Template(piece));
  cs::GameObject* start = scene.CreateGameObject("TrackStart");
  start->transform().SetPosition(pool.start);
  manager.trackStartingPoint = start;
  if (manager.startingPointEndless) manager.startingPointEndless->transform().SetPosition(pool.car);
}

}  // namespace curbside
