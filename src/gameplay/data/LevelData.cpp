#include "gameplay/data/LevelData.h"

#include <glm/trigonometric.hpp>

namespace curbside {

glm::quat LevelData::Box::Rotation() const {
  // Same composition as cs::Transform::QuatFromEuler: yaw * pitch * roll.
  glm::quat qy = glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0));
  glm::quat qx = glm::angleAxis(glm::radians(pitch), glm::vec3(1, 0, 0));
  glm::quat qz = glm::angleAxis(glm::radians(roll), glm::vec3(0, 0, 1));
  return glm::normalize(qy * qx * qz);
}

}  // namespace curbside
