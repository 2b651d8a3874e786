/*
 * Turns the object by mixing either Euler angles or orientations.
 */
#include "platform/ui/TweenRotation.h"

#include "platform/engine/GameObject.h"

namespace cs {

void TweenRotation::OnUpdate(float value, bool /*finished*/) {
  if (quaternionLerp) {
    // Here 0 to 360 degrees is the same orientation twice, so nothing turns.
    transform().SetLocalRotation(
        glm::slerp(Transform::QuatFromEuler(from), Transform::QuatFromEuler(to), value));
  } else {
    transform().SetLocalEulerAngles(glm::mix(from, to, value));
  }
}

}  // namespace cs
