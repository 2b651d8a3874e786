#include "hud/GameOverUI.h"

#include "platform/Engine.h"

namespace curbside {

cs::Routine GameOverUI::CallAd(float delaySeconds) {
  co_await cs::WaitForSeconds{delaySeconds};
  // The ad manager's game-fail placement is asked here once it exists.
  engine().Emit("game_over_ad_due", {});
}

}  // namespace curbside
