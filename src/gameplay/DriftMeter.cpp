/*
 * Adds up sliding time step by step while the level runs, and turns the total into capped bonus
 * points.
 */
#include "gameplay/DriftMeter.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "gameplay/GameManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/physics/Rigidbody.h"

namespace curbside {

int DriftMeter::Bonus() const {
  // Part seconds count: 1.759 s at 100 a second gives 175, and 4 s is capped at 300.
  const int points =
      static_cast<int>(std::floor(driftSeconds_ * static_cast<float>(pointsPerSecond)));
  return std::clamp(points, 0, maximumBonus);
}

void DriftMeter::FixedUpdate() {
  GameManager* gm = GameManager::instance(engine()).Get();
  if (!gm || !gm->isGameStarted || gm->isGameOver || gm->isGameComplete) return;
  cs::GameObject* car = gm->Car();
  const auto* body = car ? car->GetComponent<cs::Rigidbody>() : nullptr;
  if (!body) return;
  const glm::vec3 v = body->velocity();
  const glm::vec2 travel(v.x, v.z);
  const float speed = glm::length(travel);  // m/s
  // The threshold, if above zero, also keeps the division by speed below from dividing by zero.
  if (speed * 3.6f < minimumKmh) return;
  const glm::vec3 f = car->transform().forward();
  const glm::vec2 facing(f.x, f.z);
  if (glm::length(facing) < 1e-3f) return;
  // Sliding backwards counts as much as forwards: the angle off the car's axis.
  const float along = std::abs(glm::dot(travel / speed, glm::normalize(facing)));
  // Rounding can lift the cosine just past 1, where acos gives NaN, hence the clamp.
  if (glm::degrees(std::acos(std::clamp(along, 0.0f, 1.0f))) > minimumSlip)
    driftSeconds_ += time().fixedDeltaTime();
}

}  // namespace curbside
