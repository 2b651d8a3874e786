/*
 * Scales the turn by frame time: 90 degrees per second over 0.02 s gives 1.8 degrees.
 */
#include "ambience/CarRotate.h"

#include "platform/engine/Engine.h"

namespace curbside {

void CarRotate::Update() {
  transform().Rotate(Rotation * engine().time().deltaTime());
}

}  // namespace curbside
