#pragma once
// The level-failed panel: each time it is enabled, the game-over placement
// is asked for 1.2 s of game time later.
#include "hud/BaseUI.h"
#include "platform/engine/Routine.h"

namespace curbside {

class GameOverUI : public BaseUI {
 public:
  void OnEnable() override { StartCoroutine(CallAd(1.2f)); }
  cs::Routine CallAd(float delaySeconds);
};

}  // namespace curbside
