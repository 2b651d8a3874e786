/*
 * Scales the rate by frame time: 90 degrees per second over 0.02 s turns 1.8.
 */
#include "ambience/CarRotate.h"

#include "platform/engine/Time.h"

namespace curbside {

void CarRotate::Update() {
  transform().Rotate(Rotation * time().deltaTime());
}

}  // namespace curbside
