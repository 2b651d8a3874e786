/*
 * Sets the local scale to the unclamped mix of from and to.
 */
#include "platform/ui/TweenScale.h"

#include "platform/engine/GameObject.h"

namespace cs {

void TweenScale::OnUpdate(float value, bool /*finished*/) {
  transform().SetLocalScale(glm::mix(from, to, value));
}

}  // namespace cs
