#pragma once
// Moves its object between two positions: local ones by default (for a UI
// element, its anchored position; see RectTransform), world ones with
// worldSpace. Units: world units, or canvas units for UI elements.
#include <glm/glm.hpp>

#include "platform/ui/UiTweener.h"

namespace cs {

class TweenPosition : public UiTweener {
 public:
  glm::vec3 from{0.0f};
  glm::vec3 to{0.0f};
  bool worldSpace = false;

 protected:
  void OnUpdate(float value, bool finished) override;
};

}  // namespace cs
