/*
 * Supplies the shared materials for course pieces and assembles the child objects that use them.
 * Each named look is a function-local static, built on first use and handed out by const
 * reference. BoxObject and Strip both start from Placed, then add components; they copy a look
 * into the renderer, so changing one piece's material leaves the shared look as it was. ShapeLook
 * and ShapeName map the same kinds, one to a look and the other to an object name.
 */
#include "scenes/CourseParts.h"

#include "platform/engine/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "scenes/RoadStrip.h"

namespace curbside {

// The colour is always opaque: alpha is fixed at 1.
cs::Material CourseParts::Look(const char* name, glm::vec3 rgb, float shininess, bool emissive) {
  return cs::Material{name, glm::vec4(rgb, 1.0f), shininess, emissive};
}

// Takes `look` by value, so the caller's material keeps its own pattern; colour, shininess and
// emission pass through unchanged.
cs::Material CourseParts::Painted(cs::Material look, cs::SurfacePattern pattern, float period,
                                  glm::vec3 patternColor) {
  look.pattern = pattern;
  look.period = period;
  look.patternColor = patternColor;
  return look;
}

const cs::Material& CourseParts::Road() {
  // Grain, a dashed centre line (9 m dash pairs), edge lines 0.75 m in on
  // roads 5..28 m wide, and red and white kerb bands on both edges.
  static const cs::Material look = [] {
    cs::Material m =
        Painted(Look("Asphalt", {0.22f, 0.23f, 0.25f}), cs::SurfacePattern::Lanes, 9.0f, kWhite);
    m.lanes.edgeColor = kKerbRed;
    m.lanes.edgeWidth = 0.45f;
    m.lanes.edgePeriod = 2.4f;
    m.lanes.lineWidth = 0.16f;
    m.lanes.lineInset = 0.75f;
    m.lanes.minMarkedWidth = 5.0f;
    m.lanes.maxMarkedWidth = 28.0f;
    return m;
  }();
  return look;
}
const cs::Material& CourseParts::Ramp() {
  static const cs::Material look =
      Painted(Look("RampConcrete", {0.62f, 0.58f, 0.52f}), cs::SurfacePattern::Panels, 4.0f);
  return look;
}
const cs::Material& CourseParts::Wall() {
  static const cs::Material look =
      Painted(Look("WallConcrete", {0.75f, 0.74f, 0.70f}), cs::SurfacePattern::Panels, 4.0f);
  return look;
}
// The period spans one red and one white stone, so 2.0 gives stones of 1 m.
const cs::Material& CourseParts::Kerb() {
  // Red and white stones, a metre each.
  static const cs::Material look =
      Painted(Look("KerbRedWhite", kKerbRed), cs::SurfacePattern::Stripes, 2.0f, kWhite);
  return look;
}
const cs::Material& CourseParts::CheckpointGate() {
  static const cs::Material look = Painted(Look("CheckpointGate", {0.2f, 0.8f, 1.0f}, 0.3f, true),
                                           cs::SurfacePattern::Bands, 1.2f);
  return look;
}
const cs::Material& CourseParts::FuelCan() {
  static const cs::Material look = Look("FuelCanRed", {0.9f, 0.15f, 0.1f}, 0.5f);
  return look;
}

// A kind without a case falls through to the road's look. A new kind needs a case here and in
// ShapeName, or it is drawn and named as a road.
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

// Position and angles are relative to `parent`, so the child follows wherever the parent is moved
// or turned.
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
  // Collider and renderer both take the box's size, so what is seen matches what is hit.
  col->SetSize(box.size);
  col->SetTrigger(trigger);
  // Without a look the box still collides or triggers, but draws nothing.
  if (look) {
    auto* r = go->AddComponent<cs::MeshRenderer>();
    r->mesh = mesh;
    r->size = box.size;
    r->material = *look;
  }
  return go;
}

// The child sits at the parent's origin, unturned, so the mesh's points must already be in the
// parent's local space.
cs::GameObject* CourseParts::Strip(cs::GameObject& parent, const std::string& name,
                                   const RoadStrip& strip,
                                   std::shared_ptr<const cs::MeshData> mesh) {
  cs::GameObject* go = Placed(parent, name, {0, 0, 0}, {0, 0, 0});
  auto* r = go->AddComponent<cs::MeshRenderer>();
  r->mesh = cs::MeshKind::Built;
  // A given mesh is shared by pointer, not copied; otherwise one is built here from the strip.
  r->built = mesh ? std::move(mesh) : std::make_shared<const cs::MeshData>(strip.Mesh());
  // X is the full pattern width: a half width of 4 m gives 8 m, within the 5 to 28 m that Road()
  // sets for markings.
  r->size = {strip.patternHalfWidth * 2.0f, strip.thickness, 1.0f};
  r->material = Road();
  return go;
}

}  // namespace curbside
