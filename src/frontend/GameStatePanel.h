#pragma once
// Lucky levels: marks the next unclaimed lucky level at or after the picked
// mission level ("on Level: N") and, once such a level is cleared, lets the
// player claim a one-time award of 100, 150 or 200 gold, drawn with equal
// chance from the engine's random source; the award picture follows the
// award. The claim ("luckyLevelStatus" + list position = 1) is stored in
// the same step as the payment, and a claimed level pays nothing again.
// Claims are keyed by list position and shared by every mission mode.
//
// An empty lucky-level list leaves the panel as it is. Lifetime: an object
// of its scene.
#include <array>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Sprite.h"

namespace cs {
class Button;
class Image;
class Text;
}  // namespace cs

namespace curbside {

class SoundController;

class GameStatePanel : public cs::Component {
 public:
  static constexpr std::array<int, 3> kAwards{100, 150, 200};

  std::vector<int> luckyLevels;
  bool isLevelClearState = false;
  int selectedLevel = 0;
  int luckyIndex = 0;
  int currentLuckyLevel = 0;
  int levelStatus = 0;
  // 1..3 for the award drawn last (kAwards[luckyNo - 1]); 0 before any.
  int luckyNo = 0;
  cs::Ref<cs::Text> ref_BonusText, ref_bonusMsg;
  cs::Ref<cs::Button> ref_Bonus_btn;
  cs::Ref<cs::GameObject> ref_congratsPanel, ref_HandPointing;
  cs::Ref<cs::Image> ref_Locker, ref_inventory;
  std::vector<cs::Sprite> ref_inventorySprites;
  cs::Ref<SoundController> soundController;

  void Start() override;

  void setLuckyLevelStatus();
  void updateBonusStatus();
  // Draws, records and pays the award of the lucky level on offer; returns
  // the amount paid (0 when it was claimed already or there is none).
  int showRewardPOP();
  void disableCongratsPanel();
  void bonusClick();
};

}  // namespace curbside
