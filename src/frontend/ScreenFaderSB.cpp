/*
 * Moves the image's alpha in the flagged direction once per frame. FadeIn and FadeOut both start a
 * fade and serve as its step, so a direct call already moves the alpha before Update carries on.
 */
#include "frontend/ScreenFaderSB.h"

#include <algorithm>

#include "platform/engine/InstanceSlot.h"
#include "platform/engine/Time.h"
#include "platform/ui/Image.h"

namespace curbside {

cs::Ref<ScreenFaderSB>& ScreenFaderSB::SF_Instance(cs::Engine& engine) {
  return cs::InstanceSlot<ScreenFaderSB>::Of(engine);
}

void ScreenFaderSB::Start() {
  SF_Instance(engine()) = this;
}

void ScreenFaderSB::Update() {
  if (IsFadeIn) FadeIn();
  if (IsFadeOut) FadeOut();
}

void ScreenFaderSB::FadeIn() {
  IsFadeIn = true;
  IsFadeOut = false;
  // Without an image the flag is dropped, or Update would keep calling in vain.
  if (!FaderImage) {
    IsFadeIn = false;
    return;
  }
  float& alpha = FaderImage->color.a;
  // At speed 1 and a 0.02 s frame the step is 0.03, so 0 to 1 takes 34 steps.
  alpha = std::clamp(alpha + kStep + speed * time().deltaTime(), 0.0f, 1.0f);
  if (alpha >= 1.0f) IsFadeIn = false;
}

void ScreenFaderSB::FadeOut() {
  IsFadeOut = true;
  IsFadeIn = false;
  if (!FaderImage) {
    IsFadeOut = false;
    return;
  }
  float& alpha = FaderImage->color.a;
  alpha = std::clamp(alpha - kStep - speed * time().deltaTime(), 0.0f, 1.0f);
  if (alpha <= 0.0f) IsFadeOut = false;
}

}  // namespace curbside
