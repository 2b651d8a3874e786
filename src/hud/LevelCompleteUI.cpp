/*
 * Fills in the level-complete panel: adds up the bonuses, writes the figures into whichever labels
 * are set and hands the total to the stored score.
 */
#include "hud/LevelCompleteUI.h"

#include <string>

#include "core/Constants.h"
#include "gameplay/DriftMeter.h"
#include "platform/ui/Text.h"

namespace curbside {

void LevelCompleteUI::UpdateUI() {
  levelBonus = 100;
  starBonus = 50;
  // Paid for the drifts driven, none on a level driven without sliding.
  const DriftMeter* drift = FindObjectOfType<DriftMeter>();
  Driftbonus = drift ? drift->Bonus() : 0;
  // A drift bonus of 30 with ringBonus left at 0 gives 30 + 100 + 50 + 0 = 180.
  totalBonus = Driftbonus + levelBonus + starBonus + ringBonus;
  if (levelBonus_lbl) levelBonus_lbl->text = std::to_string(levelBonus);
  if (starCollectBonus_lbl) starCollectBonus_lbl->text = std::to_string(starBonus);
  if (Drift_label) Drift_label->text = std::to_string(Driftbonus);
  if (totalBonus_lbl) totalBonus_lbl->text = std::to_string(totalBonus);
  Constants::SetTotalScore(prefs(), totalBonus);
}

}  // namespace curbside
