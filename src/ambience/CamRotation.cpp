/*
 * Moves an object round its centre in two steps a frame: a rigid turn about the axis, then a
 * straight move of limited length toward the orbit point. Start skips that limit.
 */
#include "ambience/CamRotation.h"

#include <glm/gtx/norm.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace curbside {

glm::vec3 CamRotation::OrbitPoint() const {
  const glm::vec3 c = center->transform().position();
  glm::vec3 away = transform().position() - c;
  if (glm::length2(away) < 1e-12f) away = -transform().forward();
  if (glm::length2(away) < 1e-12f) away = {0.0f, 0.0f, -1.0f};
  return c + glm::normalize(away) * radius;
}

void CamRotation::Start() {
  if (!center) {
    cs::Log::Warning("orbit {}: no centre to orbit", gameObject().name);
    return;
  }
  transform().SetPosition(OrbitPoint());
}

void CamRotation::Update() {
  if (!center) return;
  const float dt = time().deltaTime();
  if (glm::length2(axis) > 1e-12f) {
    transform().RotateAround(center->transform().position(), glm::normalize(axis),
                             rotationSpeed * dt);
  } else if (!warned_) {
    warned_ = true;
    cs::Log::Warning("orbit {}: a zero axis, so it does not turn", gameObject().name);
  }
  // Worked out after the turn, because the orbit point depends on where the object now stands.
  desiredPosition = OrbitPoint();
  const glm::vec3 at = transform().position();
  const glm::vec3 gap = desiredPosition - at;
  const float step = radiusSpeed * dt;
  const float len = glm::length(gap);
  // At radiusSpeed 0.5 and dt 0.02 a gap of 0.3 closes by 0.01; a gap within the step is closed
  // exactly, and a near-zero one is never divided by.
  transform().SetPosition(len <= step || len < 1e-9f ? desiredPosition : at + gap / len * step);
}

}  // namespace curbside
