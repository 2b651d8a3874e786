/*
 * Scales an object linearly between `from` and `to` as its tween advances.
 */
#include "platform/TweenScale.h"

#include "platform/GameObject.h"

namespace cs {

void TweenScale::OnUpdate(float value, bool /*finished*/) {
  transform().SetLocalScale(glm::mix(from, to, value));
}

}  // namespace cs
