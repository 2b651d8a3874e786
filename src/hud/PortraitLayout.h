#pragma once
// Fits the HUD to the screen's shape and keeps its top row out from under
// the ad banner. The HUD is laid out on a 1280-unit-wide reference, which a
// tall screen (500x700, say) shrinks to less than 0.4: its texts become hard
// to read. On a screen taller than wide the canvas's reference narrows to
// `portraitWidth` units, so everything is drawn about 1.4 times larger, and
// the pieces that share the top row with the top bar there (the route map,
// the pause button, the score) and the messages under them move to their
// portrait places, below the bar. A screen that turns back to landscape gets
// the landscape places again.
//
// Banner: a shown ad banner along the screen's top edge (as the ad manager
// reports its area) pushes every place marked `belowTopBanner` down by the
// banner's height, on every screen size and shape, so the clock is never
// under an ad; the places come back up when the banner goes.
//
// Sits on the HUD's canvas; checks the screen and the banner every frame
// and moves the elements only when the shape or the banner's height changes.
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
    // Moves down out of the way of a banner along the top edge.
    bool belowTopBanner = false;
    // The element's scale on a tall screen (1 in landscape): a panel laid
    // out for the landscape width grows there so its texts stay readable.
    float portraitScale = 1.0f;
  };
  std::vector<Place> places;
  float landscapeWidth = 1280.0f;  // reference units across
  float portraitWidth = 900.0f;

  void Start() override;
  void Update() override;

  bool portrait() const { return portrait_; }
  // How far (reference units) the banner's places are moved down now.
  float bannerInset() const { return inset_; }

 private:
  void Apply(bool portrait, float inset);
  // The height, in this canvas's units, that shown banners take along the
  // screen's top edge; 0 without one.
  float TopBannerHeight() const;
  bool applied_ = false;
  bool portrait_ = false;
  float inset_ = 0.0f;
};

}  // namespace curbside
