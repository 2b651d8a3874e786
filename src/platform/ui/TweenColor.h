#pragma once
// Tints the graphic (Image or Text) on its object between two RGBA colours.
// The colour is kept in value() too, so a tween on an object without a
// graphic still has a result to read.
#include <glm/glm.hpp>

#include "platform/ui/UiTweener.h"

namespace cs {

class TweenColor : public UiTweener {
 public:
  glm::vec4 from{1.0f};
  glm::vec4 to{1.0f};

  glm::vec4 value() const { return value_; }

 protected:
  void OnUpdate(float value, bool finished) override;

 private:
  glm::vec4 value_{1.0f};
};

}  // namespace cs
