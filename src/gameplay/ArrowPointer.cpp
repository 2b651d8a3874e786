#include "gameplay/ArrowPointer.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "core/Constants.h"
#include "gameplay/ArrowRoute.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider.h"

namespace curbside {

void ArrowPointer::Start() {
  arrowPointer = FindWithTag("Arrow");
  if (!viewer) viewer = FindWithTag("MainCamera");
  if (auto* route = FindObjectOfType<ArrowRoute>()) {
    if (ArrowtargetList.empty()) ArrowtargetList = route->points;
    if (road.empty()) road = route->road;
  }
  // A course without a route has nothing to point at, and neither has the
  // endless track: the stored course left active under it is not the way.
  if ((ArrowtargetList.empty() || Constants::IsEndlessMode(prefs())) && arrowPointer)
    arrowPointer->SetActive(false);
}

void ArrowPointer::Update() {
  // The turn is only seen; the targets move on in OnTriggerEnter.
  if (!presents()) return;
  if (!arrowPointer || localCounter < 0 || localCounter >= static_cast<int>(ArrowtargetList.size()))
    return;
  if (!ArrowtargetList[localCounter]) return;
  arrowPointer->transform().LookAt(Aim());
  FaceViewer();
}

void ArrowPointer::FaceViewer() {
  cs::Transform& arrow = arrowPointer->transform();
  if (!viewer || arrow.childCount() == 0) return;
  cs::Transform& look = *arrow.GetChild(0);
  const glm::vec3 toViewer = viewer->transform().position() - look.position();
  // The head is raised pointing away from the camera and lowered pointing
  // back at it (so its face, not its tip, is seen), level across the view.
  const glm::vec3 ahead = arrow.forward();
  const glm::vec2 flatView(toViewer.x, toViewer.z);
  const float away = glm::length(flatView) > 1e-4f
                         ? -glm::dot(glm::vec2(ahead.x, ahead.z), glm::normalize(flatView))
                         : 1.0f;
  const float up = glm::radians(lift) * away;
  const glm::vec3 along = std::cos(up) * ahead + std::sin(up) * glm::vec3(0.0f, 1.0f, 0.0f);
  // Looking straight along the arrow there is no side to turn to.
  if (glm::length(glm::cross(along, toViewer)) < 1e-3f * glm::length(toViewer)) return;
  look.LookAt(look.position() + along, glm::normalize(toViewer));
}

glm::vec3 ArrowPointer::Aim() {
  const glm::vec3 from =
      arrowPointer ? arrowPointer->transform().position() : transform().position();
  cs::GameObject* target =
      localCounter >= 0 && localCounter < static_cast<int>(ArrowtargetList.size())
          ? ArrowtargetList[localCounter].Get()
          : nullptr;
  if (!target) return from + transform().forward();
  glm::vec3 aim = target->transform().position();
  if (!road.empty()) {
    const glm::vec3 car = transform().position();
    // Onwards from the last place found; a car far from it (a respawn, the
    // first frame) is looked for along the whole road.
    float at =
        along_ < 0.0f ? road.Project(car) : road.Project(car, along_ - 10.0f, along_ + 60.0f);
    const glm::vec3 on = road.PointAt(at);
    if (glm::distance(glm::vec2(on.x, on.z), glm::vec2(car.x, car.z)) > 20.0f)
      at = road.Project(car);
    along_ = at;
    if (targetOf_ != localCounter) {
      targetAlong_ = road.Project(aim, at, road.length());
      targetOf_ = localCounter;
    }
    if (at + lookAhead < targetAlong_) aim = road.PointAt(at + lookAhead);
  }
  // About the vertical only: the model's own tilt shows the way up the screen.
  return {aim.x, from.y, aim.z};
}

void ArrowPointer::OnTriggerEnter(cs::Collider& other) {
  if (!other.gameObject().CompareTag("GreenPointer")) return;
  if (localCounter + 1 != static_cast<int>(ArrowtargetList.size())) ++localCounter;
  Destroy(&other.gameObject());
}

}  // namespace curbside
