#pragma once
// A constant turntable: turns its object about its own axes by `Rotation`
// degrees per second of game time (still while the game is paused).
#include <glm/glm.hpp>

#include "platform/engine/Component.h"

namespace curbside {

class CarRotate : public cs::Component {
 public:
  glm::vec3 Rotation{0.0f};  // degrees per second about local x, y, z

  void Update() override;
};

}  // namespace curbside
