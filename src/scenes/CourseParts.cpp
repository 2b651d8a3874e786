#include "scenes/CourseParts.h"

#include <algorithm>

#include "kit/SurfaceLooks.h"
#include "platform/engine/Scene.h"
#include "platform/mesh/MeshRenderer.h"
#include "platform/physics/BoxCollider.h"
#include "scenes/RoadStrip.h"

namespace curbside {

const cs::Material& CourseParts::ShapeLook(LevelData::ShapeKind kind) {
  switch (kind) {
    case LevelData::ShapeKind::Road:
      return SurfaceLooks::Road();
    case LevelData::ShapeKind::Ramp:
      return SurfaceLooks::Ramp();
    case LevelData::ShapeKind::Wall:
      return SurfaceLooks::Wall();
    case LevelData::ShapeKind::Kerb:
      return SurfaceLooks::Kerb();
  }
  return SurfaceLooks::Road();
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
                                       const cs::Material* look, Shape shape) {
  cs::GameObject* go = Placed(parent, name, box.pos, box.EulerDegrees());
  go->tag = tag;
  auto* col = go->AddComponent<cs::BoxCollider>();
  col->SetSize(box.size);
  col->SetTrigger(trigger);
  if (look) {
    auto* r = go->AddComponent<cs::MeshRenderer>();
    Shapes::Set(*r, shape, box.size);
    r->SetMaterial(*look);
  }
  return go;
}

cs::GameObject* CourseParts::Strip(cs::GameObject& parent, const std::string& name,
                                   const RoadStrip& strip,
                                   std::shared_ptr<const cs::MeshData> mesh) {
  cs::GameObject* go = Placed(parent, name, {0, 0, 0}, {0, 0, 0});
  auto* r = go->AddComponent<cs::MeshRenderer>();
  r->SetMesh(mesh ? std::move(mesh) : std::make_shared<const cs::MeshData>(strip.Mesh()),
             cs::MeshKind::Built);
  r->SetSize({strip.patternHalfWidth * 2.0f, strip.thickness, 1.0f});
  r->SetMaterial(SurfaceLooks::Road());
  r->SetCastShadow(false);
  return go;
}

void CourseParts::NoShadowsFromSlabsOnTheGround(cs::GameObject& course) {
  for (cs::MeshRenderer* r : course.GetComponentsInChildren<cs::MeshRenderer>(true)) {
    if (r->mesh() == cs::MeshKind::Built) continue;  // strips cast nothing already
    const cs::Transform& t = r->transform();
    const glm::vec3 centre(t.localToWorldMatrix() * glm::vec4(r->offset(), 1.0f));
    const glm::vec3 extent = r->size() * glm::abs(t.lossyScale());
    if (extent.y < 0.6f && std::max(extent.x, extent.z) > 2.5f && centre.y - extent.y * 0.5f < 0.5f)
      r->SetCastShadow(false);
  }
}

}  // namespace curbside
