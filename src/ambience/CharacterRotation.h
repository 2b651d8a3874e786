#pragma once
// A turntable the player spins with a finger or the mouse: while a pointer
// held on the 3D view moves, the object turns about its own y axis by the
// pointer's horizontal movement since the last frame x `speed` x -0.8 x
// kDegreesPerPixel, so a drag turns it by its length whatever the frame
// rate; otherwise it drifts at `speed` x -0.1 degrees per second of game
// time.
//
// Lifetime: a component of its scene.
#include <optional>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"

namespace curbside {

class CharacterRotation : public cs::Component {
 public:
  // A drag's degrees per pixel per unit of speed x -0.8 (a 60th: the turn a
  // drag gives at 60 frames a second when the pixels are multiplied by the
  // frame time).
  static constexpr float kDegreesPerPixel = 1.0f / 60.0f;

  float speed = 2.0f;

  void Update() override;

 private:
  std::optional<glm::vec2> last_;
};

}  // namespace curbside
