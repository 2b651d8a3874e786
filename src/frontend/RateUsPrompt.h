#pragma once
// Asks for a rating on the main menu: when the menu starts after the third
// completed level ("CurrentLevel" of 4 or more), at most once per run (the
// ad manager, which lives for the run, remembers), until the player has
// answered Yes (the ad manager's ShowRateUsPopUp checks "RateUsClicked").
// Never in the same run as another dialog: it waits until the start-up
// prompts are over, and a run that showed one (consent, IP permission) asks
// no rating. Without an ad manager it does nothing.
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace curbside {

class RateUsPrompt : public cs::Component {
 public:
  // Completed levels before the first ask.
  int levelsBeforeAsking = 3;
  void Start() override;

 private:
  cs::Routine AskWhenNothingElseAsks();
};

}  // namespace curbside
