#include "scenes/EndlessTrackBuilder.h"

#include <algorithm>
#include <memory>
#include <string>

#include "gameplay/BossModeProperties.h"
#include "gameplay/GameManager.h"
#include "gameplay/PieceRoute.h"
#include "gameplay/SpawnNextTrackEvent.h"
#include "kit/Shapes.h"
#include "kit/SurfaceLooks.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Scene.h"
#include "platform/mesh/MeshRenderer.h"
#include "platform/physics/BoxCollider.h"
#include "scenes/CourseParts.h"
#include "scenes/RoadStrip.h"
#include "scenes/TrackPiece.h"
#include "scenes/TrackPieceLoader.h"
#include "scenes/TrackPool.h"

namespace curbside {

namespace {

// Piers under a bridge deck of `size` (its local space): a cross beam and a
// column every 10 m. The columns reach kPierDepth down, so a deck stands on
// the ground at whatever height the track has climbed to; the ground hides
// what is below it. Looks only: the car never reaches them.
void AddPiers(cs::GameObject& deck, glm::vec3 size) {
  constexpr float kPierDepth = 40.0f;
  static const cs::Material kPier =
      SurfaceLooks::Painted(SurfaceLooks::Look("BridgePier", {0.62f, 0.60f, 0.56f}, 0.1f),
                            cs::SurfacePattern::Panels, 2.0f);
  const int piers = std::max(2, static_cast<int>(size.z / 10.0f) + 1);
  const float bottom = -size.y * 0.5f;
  for (int i = 0; i < piers; ++i) {
    const float z = -size.z * 0.5f + 1.0f + (size.z - 2.0f) * static_cast<float>(i) / (piers - 1);
    cs::GameObject* pier =
        CourseParts::Placed(deck, "Pier" + std::to_string(i + 1), {0, bottom, z}, {0, 0, 0});
    auto* beam = pier->AddComponent<cs::MeshRenderer>();
    beam->SetSize({size.x + 0.8f, 0.6f, 1.0f});
    beam->SetOffset({0, -0.3f, 0});
    beam->SetMaterial(kPier);
    cs::GameObject* column =
        CourseParts::Placed(*pier, "Column", {0, -kPierDepth * 0.5f, 0}, {0, 0, 0});
    auto* look = column->AddComponent<cs::MeshRenderer>();
    look->SetSize({1.2f, kPierDepth, 1.2f});
    look->SetMaterial(kPier);
  }
}

// A piece's road strips and their meshes: made once per template, shared
// by every copy of it on the track.
struct PieceStrips {
  std::vector<RoadStrip> strips;
  std::vector<std::shared_ptr<const cs::MeshData>> meshes;
  std::vector<bool> inStrip;  // per shape
};

void BuildPiece(const TrackPiece& piece, const PieceStrips& looks, cs::GameObject& root) {
  static const cs::Material kDeck = SurfaceLooks::Look("BridgeDeck", {0.45f, 0.32f, 0.2f});
  static const cs::Material& kCheck = SurfaceLooks::CheckpointGate();
  static const cs::Material& kFuel = SurfaceLooks::FuelCan();

  const bool bridge = piece.boss && piece.boss->mode == GameManager::BossMode::Bridges;
  int n = 0;
  for (const auto& shape : piece.geometry) {
    const bool inStrip = looks.inStrip[static_cast<std::size_t>(n)];
    const cs::Material* look = inStrip ? nullptr : &CourseParts::ShapeLook(shape.kind);
    // The narrow deck of a bridge section stands out from the road.
    if (shape.kind == LevelData::ShapeKind::Road && bridge && shape.size.x < piece.joinWidth &&
        !inStrip)
      look = &kDeck;
    cs::GameObject* go =
        CourseParts::BoxObject(root, CourseParts::ShapeName(shape.kind) + std::to_string(++n),
                               shape, "Untagged", false, look);
    if (look == &kDeck) AddPiers(*go, shape.size);
  }
  for (std::size_t i = 0; i < looks.strips.size(); ++i)
    CourseParts::Strip(root, "RoadStrip" + std::to_string(i + 1), looks.strips[i], looks.meshes[i]);
  cs::GameObject* checkpoint = CourseParts::BoxObject(root, "CheckPoint", piece.checkpoint,
                                                      "CheckPoint", true, &kCheck, Shape::Plane);
  n = 0;
  for (const auto& can : piece.fuelCans) {
    auto* go = CourseParts::BoxObject(root, "FuelCan" + std::to_string(++n), can, "FuelCan", true,
                                      nullptr);
    auto* r = go->AddComponent<cs::MeshRenderer>();
    r->SetSize({0.6f, 0.9f, 0.4f});
    r->SetMaterial(kFuel);
  }
  cs::GameObject* exit = root.scene().CreateGameObject("Exit", &root.transform());
  exit->transform().SetLocalPosition(piece.exit);
  // The trigger sits on an object of its own: it is switched off when it
  // fires, and the road must stay.
  cs::GameObject* next =
      CourseParts::BoxObject(root, "NextTrigger", piece.next, "Untagged", true, nullptr);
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
  auto looks = std::make_shared<PieceStrips>();
  looks->strips = RoadStrip::Find(piece.geometry);
  looks->inStrip = RoadStrip::Members(looks->strips, piece.geometry.size());
  for (const RoadStrip& strip : looks->strips)
    looks->meshes.push_back(std::make_shared<const cs::MeshData>(strip.Mesh()));
  return cs::Prefab{piece.name,
                    [piece, looks](cs::GameObject& root) { BuildPiece(piece, *looks, root); }};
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
