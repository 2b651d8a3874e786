/*
 * Assembles decorative objects under a caller's transform out of boxes, a car shape and animated
 * figures. The larger arrangements are made from the smaller: the crowd and the stands place
 * figures from Dancer, and the stands are boxes from Block. The dancers share one animation graph,
 * and what differs between them here follows from their index, not from random numbers, so the
 * same arguments give the same layout and tempos.
 */
#include "scenes/ShowcaseParts.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "ambience/DanceController.h"
#include "ambience/StateBehaviour.h"
#include "kit/CharacterAnimation.h"
#include "kit/FigureFactory.h"
#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/mesh/MeshRenderer.h"
#include "scenes/CarLook.h"

namespace curbside {

namespace {
// The humanoid controller with the crowd's hook on both dance states.
std::shared_ptr<const cs::AnimatorController> DanceControllerGraph() {
  // Built on the first call and shared from then on. The hooks go onto a copy, so the humanoid
  // controller that other figures use stays as it was.
  static const std::shared_ptr<const cs::AnimatorController> graph = [] {
    auto c = std::make_shared<cs::AnimatorController>(*CharacterAnimation::HumanoidController());
    auto hook = std::make_shared<StateBehaviour>();
    c->AddBehaviour("Cheer", hook);
    c->AddBehaviour("Rally", hook);
    return std::shared_ptr<const cs::AnimatorController>(c);
  }();
  return graph;
}
}  // namespace

cs::MeshRenderer* ShowcaseParts::Block(cs::Scene& scene, cs::Transform* parent,
                                       const std::string& name, glm::vec3 at, glm::vec3 size,
                                       glm::vec4 color, bool emissive) {
  cs::GameObject* go = scene.CreateGameObject(name, parent);
  go->transform().SetLocalPosition(at);
  auto* r = go->AddComponent<cs::MeshRenderer>();
  r->size = size;
  r->material = {name, color, 0.2f, emissive};
  r->castShadow = false;
  return r;
}

cs::GameObject* ShowcaseParts::Car(cs::Scene& scene, cs::Transform* parent, const std::string& name,
                                   glm::vec3 size, glm::vec4 paint) {
  cs::GameObject* car = scene.CreateGameObject(name, parent);
  auto* body = car->AddComponent<cs::MeshRenderer>();
  body->mesh = cs::MeshKind::CarBody;
  // The offset puts the body's underside 0.2 m above the root: a 1.4 m high body is centred at 0.9
  // m. The wheels get the same offset.
  body->size = size;
  // Raised so that the showroom's wheels (CarLook's) rest on the ground.
  body->offset = {0, 0.2f + size.y * 0.5f, 0};
  body->material = {name + "Paint", paint, 0.6f, false};
  RosterData::Car shape;
  shape.name = name;
  shape.size = size;
  CarLook::AddWheels(*car, shape, body->offset);
  return car;
}

cs::GameObject* ShowcaseParts::Dancer(cs::Scene& scene, cs::Transform* parent,
                                      const std::string& name, int look) {
  cs::GameObject* figure = FigureFactory::Build(scene, name, FigureFactory::Look(look), parent);
  CharacterAnimation::Animate(*figure, CharacterAnimation::Action::Idle, DanceControllerGraph());
  // Scenery: its pose matters only where frames are drawn.
  figure->GetComponent<cs::Animator>()->SetCullingMode(
      cs::Animator::CullingMode::CullUpdateTransforms);
  figure->AddComponent<DanceController>();
  return figure;
}

cs::GameObject* ShowcaseParts::Crowd(cs::Scene& scene, cs::Transform* parent,
                                     const std::string& name, glm::vec3 centre, float radius,
                                     int count, float fromDegrees, float toDegrees) {
  cs::GameObject* group = scene.CreateGameObject(name, parent);
  group->transform().SetLocalPosition(centre);
  // A full circle divides by count, because its last place would otherwise fall on the first: 8
  // dancers stand 45 degrees apart, ending at 315. An open arc divides by count - 1 to fill both
  // ends, and a lone dancer takes the middle, which also avoids dividing by zero.
  const bool closed = std::abs(toDegrees - fromDegrees) >= 359.9f;
  for (int i = 0; i < count; ++i) {
    const float u =
        count == 1 ? 0.5f : static_cast<float>(i) / static_cast<float>(closed ? count : count - 1);
    // A little unevenness so the crowd does not stand in a drawn line.
    const float jitter = 0.35f * std::sin(static_cast<float>(i) * 2.7f);
    const float deg = fromDegrees + (toDegrees - fromDegrees) * u;
    const float a = glm::radians(deg);
    const glm::vec3 at{std::sin(a) * (radius + jitter), 0.0f, std::cos(a) * (radius + jitter)};
    cs::GameObject* dancer =
        Dancer(scene, &group->transform(), name + "Fan" + std::to_string(i), i * 3 + 1);
    dancer->transform().SetLocalPosition(at);
    // The place lies along (sin, cos) of the angle, so half a turn more looks back at the centre.
    dancer->transform().SetLocalEulerAngles({0.0f, deg + 180.0f, 0.0f});
    // Slightly different tempos, so the crowd does not move as one.
    dancer->GetComponent<cs::Animator>()->speed = 0.9f + 0.05f * static_cast<float>(i % 5);
  }
  return group;
}

void ShowcaseParts::FinishStands(cs::Scene& scene, cs::Transform* parent, const std::string& name,
                                 glm::vec3 centre, float yaw, float halfWidth, float groundY) {
  const float a = glm::radians(yaw);
  // The right of travel: +X at yaw 0, -Z at yaw 90.
  const glm::vec3 right{std::cos(a), 0.0f, -std::sin(a)};
  // The terrace top is 0.2 m above the road. With the road 3 m over the ground, rise is 3.2 and
  // the box spans 0.2 down to -3.0; ground above the road still leaves a 0.2 m slab.
  const float rise = std::max(centre.y - groundY, 0.0f) + 0.2f;
  // Counts on across both stands, so the fans' names stay distinct.
  int look = 0;
  for (float side : {-1.0f, 1.0f}) {
    cs::GameObject* stand = scene.CreateGameObject(name + (side < 0 ? "Left" : "Right"), parent);
    stand->transform().SetLocalPosition(centre + right * side * (halfWidth + 3.6f));
    // Local +X points away from the road.
    stand->transform().SetLocalEulerAngles({0.0f, yaw + (side < 0 ? 180.0f : 0.0f), 0.0f});
    cs::Transform* t = &stand->transform();
    Block(scene, t, name + "Terrace", {0.0f, 0.2f - rise * 0.5f, 0.0f}, {3.4f, rise, 11.0f},
          {0.55f, 0.56f, 0.6f, 1});
    // Covers the outer half of the terrace, from 0.2 to 0.6 m, the heights at which the two rows
    // stand.
    Block(scene, t, name + "Step", {0.85f, 0.4f, 0.0f}, {1.7f, 0.4f, 11.0f},
          {0.47f, 0.48f, 0.53f, 1});
    Block(scene, t, name + "Rail", {-1.6f, 0.75f, 0.0f}, {0.08f, 0.08f, 11.0f},
          {0.85f, 0.85f, 0.88f, 1});
    for (int row = 0; row < 2; ++row) {
      const int count = row == 0 ? 5 : 4;
      for (int i = 0; i < count; ++i) {
        // Five in front from -4.2 to 4.2, 2.1 m apart; the four behind are shifted half a gap, to
        // -3.15 and on, to look between them.
        const float z = -4.2f + 8.4f * (static_cast<float>(i) + (row == 0 ? 0.0f : 0.5f)) / 4.0f;
        cs::GameObject* fan = Dancer(scene, t, name + "Fan" + std::to_string(look), look * 3 + 2);
        fan->transform().SetLocalPosition({row == 0 ? -0.7f : 0.85f, row == 0 ? 0.2f : 0.6f, z});
        // Local -X is the road side on both stands, since the left one is turned round; the sine
        // turns each fan up to 8 degrees off it.
        fan->transform().SetLocalEulerAngles({0.0f, -90.0f + 8.0f * std::sin(z), 0.0f});
        fan->GetComponent<cs::Animator>()->speed = 0.9f + 0.05f * static_cast<float>(look % 5);
        ++look;
      }
    }
  }
}

}  // namespace curbside
