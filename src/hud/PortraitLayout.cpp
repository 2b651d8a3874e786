/*
 * Switches the HUD between its landscape and portrait places and keeps marked places below a top
 * ad banner. Update compares the screen's shape and the banner's height with what was last
 * applied, and calls Apply when either differs enough.
 */
#include "hud/PortraitLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiServer.h"
#include "services/AdsManager.h"

namespace curbside {

namespace {
// Screen pixels: a banner whose top edge is this close to the screen's top
// runs along it.
constexpr float kTopEdgeSlack = 1.0f;
// Reference units: smaller changes of the banner's height move nothing.
constexpr float kInsetStep = 0.5f;
}  // namespace

void PortraitLayout::Start() {
  Update();
}

void PortraitLayout::Update() {
  const glm::vec2 screen = cs::UiServer::Of(engine()).screenSize();
  const bool tall = screen.y > screen.x;
  if (!applied_ || tall != portrait_) {
    // The reference width first: the banner's height is measured in it.
    if (auto* canvas = gameObject().GetComponent<cs::Canvas>())
      canvas->referenceResolution.x = tall ? portraitWidth : landscapeWidth;
    Apply(tall, TopBannerHeight());
    return;
  }
  const float inset = TopBannerHeight();
  // Measured from the inset last applied, not from the last frame, so a slow drift still moves the
  // places once it adds up to 0.5 units.
  if (std::abs(inset - inset_) >= kInsetStep) Apply(tall, inset);
}

float PortraitLayout::TopBannerHeight() const {
  AdsManager* ads = AdsManager::Instance(engine()).Get();
  auto* canvas = gameObject().GetComponent<cs::Canvas>();
  if (!ads || !canvas) return 0.0f;
  const float screenTop = canvas->screenSize().y;
  float lowest = screenTop;
  for (const cs::Rect& area : ads->ShownBannerAreas())
    if (area.max().y >= screenTop - kTopEdgeSlack) lowest = std::min(lowest, area.min.y);
  const float scale = canvas->scaleFactor();
  // Pixels divided by the canvas scale give reference units: a banner 50 pixels high at a scale of
  // 0.5 takes 100 units.
  return scale > 0.0f ? std::max(0.0f, screenTop - lowest) / scale : 0.0f;
}

void PortraitLayout::Apply(bool portrait, float inset) {
  applied_ = true;
  portrait_ = portrait;
  inset_ = inset;
  if (auto* canvas = gameObject().GetComponent<cs::Canvas>())
    canvas->referenceResolution.x = portrait ? portraitWidth : landscapeWidth;
  for (const Place& p : places) {
    cs::RectTransform* rt = p.element.Get();
    if (!rt) continue;
    glm::vec2 at = portrait ? p.portraitPosition : p.landscapePosition;
    if (p.belowTopBanner) at.y -= inset;
    rt->SetAnchoredPosition(at);
    rt->sizeDelta = portrait ? p.portraitSize : p.landscapeSize;
    // An element whose portrait scale is 1 keeps whatever scale it already has; the others go back
    // to 1 in landscape.
    if (p.portraitScale != 1.0f) {
      const float scale = portrait ? p.portraitScale : 1.0f;
      rt->transform().SetLocalScale({scale, scale, 1.0f});
    }
  }
}

}  // namespace curbside
