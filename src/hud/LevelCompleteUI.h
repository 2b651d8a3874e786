#pragma once
// The level-complete panel's bonus breakdown. Its start hook replaces the
// base's, so its sound controller stays empty.
#include "hud/BaseUI.h"

namespace cs {
class Text;
}

namespace curbside {

class LevelCompleteUI : public BaseUI {
 public:
  cs::Ref<cs::Text> levelBonus_lbl;
  cs::Ref<cs::Text> starCollectBonus_lbl;
  cs::Ref<cs::Text> totalBonus_lbl;
  cs::Ref<cs::Text> Drift_label;
  int levelBonus = 0;
  int starBonus = 0;
  int ringBonus = 0;
  int totalBonus = 0;
  int Driftbonus = 0;

  void Start() override { UpdateUI(); }
  void UpdateUI();
};

}  // namespace curbside
