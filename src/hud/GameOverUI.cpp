#include "hud/GameOverUI.h"

#include "platform/engine/Engine.h"
#include "services/AdsManager.h"

namespace curbside {

cs::Routine GameOverUI::CallAd(float delaySeconds) {
  co_await cs::WaitForSeconds{delaySeconds};
  // The event marks the moment also when no ad manager exists.
  engine().Emit("game_over_ad_due", {});
  if (AdsManager::Instance) AdsManager::Instance->OnGameFail();
}

}  // namespace curbside
