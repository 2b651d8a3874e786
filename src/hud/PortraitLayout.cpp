#include "hud/PortraitLayout.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiServer.h"

namespace curbside {

void PortraitLayout::Start() {
  Update();
}

void PortraitLayout::Update() {
  const glm::vec2 screen = cs::UiServer::Of(engine()).screenSize();
  const bool tall = screen.y > screen.x;
  if (!applied_ || tall != portrait_) Apply(tall);
}

void PortraitLayout::Apply(bool portrait) {
  applied_ = true;
  portrait_ = portrait;
  if (auto* canvas = gameObject().GetComponent<cs::Canvas>())
    canvas->referenceResolution.x = portrait ? portraitWidth : landscapeWidth;
  for (const Place& p : places) {
    cs::RectTransform* rt = p.element.Get();
    if (!rt) continue;
    rt->SetAnchoredPosition(portrait ? p.portraitPosition : p.landscapePosition);
    rt->sizeDelta = portrait ? p.portraitSize : p.landscapeSize;
  }
}

}  // namespace curbside
