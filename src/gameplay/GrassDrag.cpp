#include "gameplay/GrassDrag.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "gameplay/GameManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/physics/Rigidbody.h"

namespace curbside {

bool GrassDrag::OnGrass(glm::vec2 flat) const {
  for (const CourseGeometry::Rect& r : surfaces)
    if (CourseGeometry::Contains(r, flat, margin)) return false;
  return true;
}

void GrassDrag::FixedUpdate() {
  GameManager* gm = GameManager::instance(engine()).Get();
  // The endless track has roads of its own.
  if (!gm || gm->ModeName != GameManager::GameMode::Normal) return;
  cs::GameObject* car = gm->Car();
  if (!car || !car->activeInHierarchy()) return;
  cs::Rigidbody* body = body_.Get();
  if (!body || car_.Get() != car) {
    body = car->GetComponent<cs::Rigidbody>();
    car_ = car;
    body_ = body;
  }
  if (!body) return;
  const glm::vec3 at = car->transform().position();
  // A car flying over the grass (off a ramp) is not held back until it lands.
  if (at.y > kGroundReach || !OnGrass(CourseGeometry::Flat(at))) return;
  glm::vec3 v = body->velocity();
  const glm::vec2 ground(v.x, v.z);
  const float speed = glm::length(ground);
  if (speed <= grassSpeed) return;
  const float dt = time().fixedDeltaTime();
  const float kept = grassSpeed + (speed - grassSpeed) * std::exp(-rate * dt);
  const float k = kept / speed;
  body->SetVelocity({v.x * k, v.y, v.z * k});
}

}  // namespace curbside
