#include "platform/ui/TweenColor.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Graphic.h"

namespace cs {

void TweenColor::OnUpdate(float value, bool /*finished*/) {
  // Colours stay within 0..1 even where an easing curve overshoots.
  value_ = glm::clamp(glm::mix(from, to, value), glm::vec4(0.0f), glm::vec4(1.0f));
  if (Graphic* g = GetComponent<Graphic>()) g->color = value_;
}

}  // namespace cs
