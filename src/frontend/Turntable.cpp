/*
 * Reads the starting yaw once, then rewrites the rotation every frame with pitch and roll held at
 * zero.
 */
#include "frontend/Turntable.h"

#include <cmath>

#include "platform/engine/Engine.h"

namespace curbside {

void Turntable::Start() {
  angle_ = transform().eulerAngles().y;
}

void Turntable::Update() {
  angle_ = std::fmod(angle_ + degreesPerSecond * engine().time().unscaledDeltaTime(), 360.0f);
  transform().SetEulerAngles({0.0f, angle_, 0.0f});
}

}  // namespace curbside
