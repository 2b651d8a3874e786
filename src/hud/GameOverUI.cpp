/*
 * OnEnable fills in the panel at once and leaves the ad request to a coroutine that waits first.
 */
#include "hud/GameOverUI.h"

#include "gameplay/GameManager.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"
#include "services/AdsManager.h"

namespace curbside {

void GameOverUI::OnEnable() {
  StartCoroutine(CallAd(1.2f));
  if (reasonText && GameManager::instance(engine()))
    reasonText->text = FailureReason(*GameManager::instance(engine()));
  for (auto& o : hideBehind)
    if (o) o->SetActive(false);
}

std::string GameOverUI::FailureReason(const GameManager& gm) {
  // The first match wins: off the track with an empty tank reads "Off the track".
  if (gm.isOffTrack) return "Off the track";
  if (gm.isFuelEmpty) return "Out of fuel";
  // Anything under 0.1 counts as run out, so 0.05 left is "Time up".
  if (gm.currentTime < 0.1f) return "Time up";
  return "You hit a barrier";
}

cs::Routine GameOverUI::CallAd(float delaySeconds) {
  co_await cs::WaitForSeconds{delaySeconds};
  // The event marks the moment also when no ad manager exists.
  Emit("game_over_ad_due", {});
  if (AdsManager::Instance(engine())) AdsManager::Instance(engine())->OnGameFail();
}

}  // namespace curbside
