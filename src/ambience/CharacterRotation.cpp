/*
 * Turns the object by comparing this frame's pointer position with the one kept from the last
 * frame.
 */
#include "ambience/CharacterRotation.h"

#include "platform/engine/Time.h"
#include "platform/input/Input.h"

namespace curbside {

void CharacterRotation::Update() {
  const cs::Input* input = cs::Input::Of(engine());
  const std::optional<glm::vec2> now = input ? input->viewPointer : std::nullopt;
  const bool moving = now && last_ && now->x != last_->x;
  if (moving) {
    const float dx = now->x - last_->x;
    transform().Rotate({0.0f, dx * speed * -0.8f * kDegreesPerPixel, 0.0f});
  } else {
    transform().Rotate({0.0f, speed * -0.1f * time().deltaTime(), 0.0f});
  }
  // Stored even when empty, so a new press starts afresh instead of jumping from the old position.
  last_ = now;
}

}  // namespace curbside
