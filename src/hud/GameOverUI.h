#pragma once
// The level-failed panel: each time it is enabled, the game-over placement
// is asked for 1.2 s of game time later, the panel says why the level
// failed, and the messages behind it are put away.
#include <string>
#include <vector>

#include "hud/BaseUI.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace cs {
class Text;
}

namespace curbside {

class GameManager;

class GameOverUI : public BaseUI {
 public:
  // Shows FailureReason() of the level manager; may be unset.
  cs::Ref<cs::Text> reasonText;
  // Hidden while the panel is up (the message line and its kin).
  std::vector<cs::Ref<cs::GameObject>> hideBehind;

  void OnEnable() override;
  cs::Routine CallAd(float delaySeconds);

  // "Out of fuel", "Time up" or "You hit a barrier": the empty tank first (a
  // time-out in the same frame still shows the fuel message), then the clock.
  static std::string FailureReason(const GameManager& gm);
};

}  // namespace curbside
