#include "scenes/CourseParts.h"

#include "platform/engine/Scene.h"
#include "platform/physics/BoxCollider.h"

namespace curbside {

cs::Material CourseParts::Look(const char* name, glm::vec3 rgb, float shininess, bool emissive) {
  return cs::Material{name, glm::vec4(rgb, 1.0f), shininess, emissive};
}

const cs::Material& CourseParts::Road() {
  static const cs::Material look = Look("Asphalt", {0.22f, 0.23f, 0.25f});
  return look;
}
const cs::Material& CourseParts::Ramp() {
  static const cs::Material look = Look("RampConcrete", {0.62f, 0.58f, 0.52f});
  return look;
}
const cs::Material& CourseParts::Wall() {
  static const cs::Material look = Look("WallConcrete", {0.75f, 0.74f, 0.70f});
  return look;
}
const cs::Material& CourseParts::Kerb() {
  static const cs::Material look = Look("KerbRedWhite", {0.85f, 0.2f, 0.2f});
  return look;
}
const cs::Material& CourseParts::CheckpointGate() {
  static const cs::Material look = Look("CheckpointGate", {0.2f, 0.8f, 1.0f}, 0.3f, true);
  return look;
}
const cs::Material& CourseParts::FuelCan() {
  static const cs::Material look = Look("FuelCanRed", {0.9f, 0.15f, 0.1f}, 0.5f);
  return look;
}

const cs::Material& CourseParts::ShapeLook(LevelData::ShapeKind kind) {
  switch (kind) {
    case LevelData::ShapeKind::Road:
      return Road();
    case LevelData::ShapeKind::Ramp:
      return Ramp();
    case LevelData::ShapeKind::Wall:
      return Wall();
    case LevelData::ShapeKind::Kerb:
      return Kerb();
  }
  return Road();
}

const char* CourseParts::ShapeName(LevelData::ShapeKind kind) {
  switch (kind) {
    case LevelData::ShapeKind::Road:
      return "Road";
    case LevelData::ShapeKind::Ramp:
      return "Ramp";
    case LevelData::ShapeKind::Wall:
      return "Wall";
    case LevelData::ShapeKind::Kerb:
      return "Kerb";
  }
  return "Road";
}

cs::GameObject* CourseParts::Placed(cs::GameObject& parent, const std::string& name, glm::vec3 pos,
                                    glm::vec3 euler) {
  cs::GameObject* go = parent.scene().CreateGameObject(name, &parent.transform());
  go->transform().SetLocalPosition(pos);
  go->transform().SetLocalEulerAngles(euler);
  return go;
}

cs::GameObject* CourseParts::BoxObject(cs::GameObject& parent, const std::string& name,
                                       const LevelData::Box& box, const char* tag, bool trigger,
                                       const cs::Material* look, cs::MeshKind mesh) {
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

}  // namespace curbside
