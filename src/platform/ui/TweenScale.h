#pragma once
// Scales its object (local scale) between two scales.
#include <glm/glm.hpp>

#include "platform/ui/UiTweener.h"

namespace cs {

class TweenScale : public UiTweener {
 public:
  glm::vec3 from{1.0f};
  glm::vec3 to{1.0f};

 protected:
  void OnUpdate(float value, bool finished) override;
};

}  // namespace cs
