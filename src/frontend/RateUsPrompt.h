#pragma once
// Asks for a rating on the main menu: when the menu starts after the third
// completed level ("CurrentLevel" of 4 or more), at most once per run (the
// ad manager, which lives for the run, remembers), until the player has
// answered Yes (the ad manager's ShowRateUsPopUp checks "RateUsClicked").
// Without an ad manager it does nothing.
#include "platform/engine/Component.h"

namespace curbside {

class RateUsPrompt : public cs::Component {
 public:
  // Completed levels before the first ask.
  int levelsBeforeAsking = 3;
  void Start() override;
};

}  // namespace curbside
