/*
 * Takes the starting angle from the object's own yaw, then adds to it each frame, wrapped at 360
 * to keep the float small, and writes it back with no pitch or roll.
 */
#include "frontend/Turntable.h"

#include <cmath>

#include "platform/engine/Time.h"

namespace curbside {

void Turntable::Start() {
  angle_ = transform().eulerAngles().y;
}

void Turntable::Update() {
  angle_ = std::fmod(angle_ + degreesPerSecond * time().unscaledDeltaTime(), 360.0f);
  transform().SetEulerAngles({0.0f, angle_, 0.0f});
}

}  // namespace curbside
