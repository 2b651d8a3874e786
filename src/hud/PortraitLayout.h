#pragma once
// Fits the HUD to a portrait screen. The HUD is laid out on a 1280-unit-wide
// reference, which a tall screen (500x700, say) shrinks to less than 0.4: its
// texts become hard to read. On a screen taller than wide the canvas's
// reference narrows to `portraitWidth` units, so everything is drawn about
// 1.4 times larger, and the pieces that share the top row with the top bar
// there (the route map, the pause button, the score) and the messages under
// them move to their portrait places, below the bar. A screen that turns back
// to landscape gets the landscape places again. Sits on the HUD's canvas;
// checks the screen every frame and changes the layout only when the screen's
// shape changes.
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace cs {
class RectTransform;
}

namespace curbside {

class PortraitLayout : public cs::Component {
 public:
  // An element's anchored position and size (reference units) in each shape.
  struct Place {
    cs::Ref<cs::RectTransform> element;
    glm::vec2 landscapePosition{0.0f};
    glm::vec2 landscapeSize{0.0f};
    glm::vec2 portraitPosition{0.0f};
    glm::vec2 portraitSize{0.0f};
  };
  std::vector<Place> places;
  float landscapeWidth = 1280.0f;  // reference units across
  float portraitWidth = 900.0f;

  void Start() override;
  void Update() override;

  bool portrait() const { return portrait_; }

 private:
  void Apply(bool portrait);
  bool applied_ = false;
  bool portrait_ = false;
};

}  // namespace curbside
