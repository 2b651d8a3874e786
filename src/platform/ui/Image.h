#pragma once
// A picture in a UI rectangle: its sprite (or an override picture that wins
// while set), a tint colour and, for bars and gauges, a fill. Enabling the
// component shows the image; disabling it hides it.
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace cs {

class Image : public Graphic {
 public:
  enum class FillMethod {
    None,        // the whole picture
    Horizontal,  // fills from the left (origin 0) or the right (origin 1)
    Vertical,    // fills from the bottom (origin 0) or the top (origin 1)
    Radial360,   // a sweep round the centre, from origin 0..3 = bottom, right, top, left
  };

  Sprite sprite;
  Sprite overrideSprite;
  FillMethod fillMethod = FillMethod::None;
  int fillOrigin = 0;
  bool fillClockwise = true;

  // The picture that is drawn: the override while it is set.
  const Sprite& activeSprite() const { return overrideSprite ? overrideSprite : sprite; }

  // The fraction shown, always within 0..1: writes are clamped (and a NaN,
  // such as an empty gauge's 0 / 0, reads as 0).
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);

  // Sizes the rectangle to the picture's pixels at the canvas's reference
  // density, its anchors collapsed onto anchorMin. No picture: no change.
  void SetNativeSize();

  // A fill at 0 shows none of the picture.
  bool ShowsNothing() const override {
    return (fillMethod != FillMethod::None && fillAmount_ <= 0.0f) || Graphic::ShowsNothing();
  }

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace cs
