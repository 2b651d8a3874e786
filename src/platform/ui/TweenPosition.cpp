/*
 * Sets the object's position to the unclamped mix of from and to, so overshooting curves pass the
 * ends.
 */
#include "platform/ui/TweenPosition.h"

#include "platform/engine/GameObject.h"

namespace cs {

void TweenPosition::OnUpdate(float value, bool /*finished*/) {
  const glm::vec3 p = glm::mix(from, to, value);
  if (worldSpace)
    transform().SetPosition(p);
  else
    transform().SetLocalPosition(p);
}

}  // namespace cs
