#pragma once
// Turns its object's local rotation between two sets of Euler angles
// (degrees, as Transform reads them). By default the angles themselves are
// interpolated, so 0 to 360 is a full turn; with quaternionLerp the shortest
// arc between the two orientations is taken instead.
#include <glm/glm.hpp>

#include "platform/ui/UiTweener.h"

namespace cs {

class TweenRotation : public UiTweener {
 public:
  glm::vec3 from{0.0f};
  glm::vec3 to{0.0f};
  bool quaternionLerp = false;

 protected:
  void OnUpdate(float value, bool finished) override;
};

}  // namespace cs
