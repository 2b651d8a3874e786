/*
 * Start runs one Update so the object is placed at once; later frames write the position only when
 * the orientation flips.
 */
#include "frontend/PortraitPlacement.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/UiServer.h"

namespace curbside {

void PortraitPlacement::Start() {
  Update();
}

void PortraitPlacement::Update() {
  const glm::vec2 screen = cs::UiServer::Of(engine()).screenSize();
  const bool tall = screen.y > screen.x && (!portraitWhile || portraitWhile->activeInHierarchy());
  // portrait_ starts false, so without applied_ a landscape start would look unchanged and never
  // be placed.
  if (applied_ && tall == portrait_) return;
  applied_ = true;
  portrait_ = tall;
  transform().SetPosition(tall ? portraitPosition : landscapePosition);
}

}  // namespace curbside
