/*
 * Reduces the car's motion to one number, along_, its distance from the path's first point. Update
 * advances it and flips back_ at the ends; Place turns both into a position and heading.
 */
#include "gameplay/MissionTraffic.h"

#include <algorithm>
#include <cmath>

#include "gameplay/GameManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace curbside {

float MissionTraffic::Length() const {
  float total = 0.0f;
  for (std::size_t i = 1; i < path.size(); ++i) total += glm::distance(path[i - 1], path[i]);
  return total;
}

void MissionTraffic::Start() {
  // From the far end towards the taxi: oncoming.
  along_ = Length();
  back_ = true;
  Place();
}

void MissionTraffic::Update() {
  const float length = Length();
  if (length <= 0.0f) return;
  // Still until the countdown ends, so every job meets its traffic alike.
  GameManager* gm = GameManager::instance(engine()).Get();
  if (gm && !gm->isGameStarted) return;
  along_ += (back_ ? -1.0f : 1.0f) * speed * time().deltaTime();
  // An overshoot is cut back to the end point before turning, so a long frame cannot carry the car
  // off the path.
  if (along_ >= length) {
    along_ = length;
    back_ = true;
  } else if (along_ <= 0.0f) {
    along_ = 0.0f;
    back_ = false;
  }
  Place();
}

void MissionTraffic::Place() {
  if (path.size() < 2) return;
  float left = along_;
  for (std::size_t i = 1; i < path.size(); ++i) {
    const float piece = glm::distance(path[i - 1], path[i]);
    // With pieces of 10 and 5 metres, 12 metres along leaves 2 on the second piece, so t is 0.4.
    // The last piece takes whatever remains.
    if (left > piece && i + 1 < path.size()) {
      left -= piece;
      continue;
    }
    const float t = piece > 0.0f ? std::clamp(left / piece, 0.0f, 1.0f) : 0.0f;
    transform().SetPosition(glm::mix(path[i - 1], path[i], t));
    glm::vec3 dir = path[i] - path[i - 1];
    if (back_) dir = -dir;
    // A piece with no ground length gives no heading, so the previous one is kept.
    if (glm::length(glm::vec2(dir.x, dir.z)) > 1e-4f)
      transform().SetEulerAngles({0.0f, glm::degrees(std::atan2(dir.x, dir.z)), 0.0f});
    return;
  }
}

}  // namespace curbside
