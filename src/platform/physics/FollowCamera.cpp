/*
 * Places a chase camera each drawn frame from its target's position and flattened heading.
 * SetTarget only raises snap_, so the next LateUpdate jumps; later ones close the gap
 * exponentially.
 */
#include "platform/physics/FollowCamera.h"

#include <cmath>

#include "platform/engine/Time.h"

namespace cs {

void FollowCamera::SetTarget(GameObject* car) {
  target_ = car;
  snap_ = true;
}

glm::vec3 FollowCamera::WantedPosition() const {
  const GameObject* car = target_.Get();
  if (!car) return transform().position();
  glm::vec3 heading = heading_;
  glm::vec3 forward = car->transform().forward();
  forward.y = 0.0f;
  // A car on its nose or roof has no heading; keep the last one.
  if (glm::length(forward) > 1e-3f) heading = glm::normalize(forward);
  // For a car at the origin heading along +Z, distance 6 and height 2.5 give (0, 2.5, -6).
  return car->transform().position() - heading * distance + glm::vec3(0.0f, height, 0.0f);
}

glm::vec3 FollowCamera::LookAtPoint() const {
  const GameObject* car = target_.Get();
  if (!car) return transform().position() + transform().forward();
  glm::vec3 heading = heading_;
  glm::vec3 forward = car->transform().forward();
  forward.y = 0.0f;
  if (glm::length(forward) > 1e-3f) heading = glm::normalize(forward);
  return car->transform().position() + glm::vec3(0.0f, lookAtHeight, 0.0f) + heading * lookAhead;
}

void FollowCamera::Snap() {
  if (!target_) return;
  transform().SetPosition(WantedPosition());
  transform().LookAt(LookAtPoint());
  snap_ = false;
}

void FollowCamera::LateUpdate() {
  GameObject* car = target_.Get();
  // Only a drawn frame looks through the camera.
  if (!car || !presents()) return;
  const glm::vec3 wanted = WantedPosition();
  glm::vec3 forward = car->transform().forward();
  forward.y = 0.0f;
  if (glm::length(forward) > 1e-3f) heading_ = glm::normalize(forward);
  if (snap_) {
    Snap();
    return;
  }
  const float dt = time().deltaTime();
  // At damping 5 and dt 0.02 about 0.905 of the gap remains; at dt 0 all of it does, so a damped
  // camera holds its place.
  const float keep = damping > 0.0f ? std::exp(-damping * dt) : 0.0f;
  const glm::vec3 at = transform().position();
  transform().SetPosition(wanted + (at - wanted) * keep);
  // Aimed after the move, because the viewing direction depends on where the camera now stands.
  transform().LookAt(LookAtPoint());
}

}  // namespace cs
