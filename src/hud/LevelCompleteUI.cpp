#include "hud/LevelCompleteUI.h"

#include <string>

#include "core/Constants.h"
#include "platform/engine/Random.h"
#include "platform/ui/Text.h"

namespace curbside {

void LevelCompleteUI::UpdateUI() {
  levelBonus = 100;
  starBonus = 50;
  Driftbonus = random().Range(100, 300);
  totalBonus = Driftbonus + levelBonus + starBonus + ringBonus;
  if (levelBonus_lbl) levelBonus_lbl->text = std::to_string(levelBonus);
  if (starCollectBonus_lbl) starCollectBonus_lbl->text = std::to_string(starBonus);
  if (Drift_label) Drift_label->text = std::to_string(Driftbonus);
  if (totalBonus_lbl) totalBonus_lbl->text = std::to_string(totalBonus);
  Constants::SetTotalScore(prefs(), totalBonus);
}

}  // namespace curbside
