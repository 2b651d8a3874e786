/*
 * Offers a one-time gold award on certain levels and moves on to the next one afterwards.
 * setLuckyLevelStatus finds the level on offer from the stored claims and the picked level, and
 * updateBonusStatus opens the bonus button if that level is the one cleared. showRewardPOP draws
 * and pays, while disableCongratsPanel locks the button again and steps to the next list entry.
 * They share luckyIndex, so setLuckyLevelStatus has to run first, with isLevelClearState already
 * set.
 */
#include "frontend/GameStatePanel.h"

#include <algorithm>
#include <string>

#include "audio/SoundController.h"
#include "core/Constants.h"
#include "core/PrefKeys.h"
#include "frontend/MenuRun.h"
#include "frontend/UIController.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PrefTransaction.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace curbside {

void GameStatePanel::Start() {
  soundController = FindObjectOfType<SoundController>();
}

// Takes the first unclaimed entry not below the picked level: with {3, 6, 9}, level 4 and no
// claims it skips 3 and offers 6. The list must ascend for that to be the nearest one. When
// nothing fits, the index and the text keep their values.
void GameStatePanel::setLuckyLevelStatus() {
  selectedLevel = MenuRun::Of(engine()).selectedLevel;
  for (int i = 0; i < static_cast<int>(luckyLevels.size()); ++i) {
    levelStatus = prefs().GetInt(prefkeys::LuckyLevelStatusKey(i), 0);
    if (selectedLevel <= luckyLevels[i] && levelStatus == 0) {
      luckyIndex = i;
      currentLuckyLevel = luckyLevels[i];
      if (ref_BonusText) ref_BonusText->text = "on Level: " + std::to_string(currentLuckyLevel);
      updateBonusStatus();
      return;
    }
  }
}

// Only ever opens the button; closing it again is left to disableCongratsPanel.
void GameStatePanel::updateBonusStatus() {
  if (luckyLevels.empty()) return;
  // The empty check above keeps the clamp's upper bound from being -1, and the clamp keeps a
  // luckyIndex set from elsewhere inside the list.
  luckyIndex = std::clamp(luckyIndex, 0, static_cast<int>(luckyLevels.size()) - 1);
  if (!isLevelClearState || selectedLevel != luckyLevels[luckyIndex]) return;
  if (ref_Bonus_btn) ref_Bonus_btn->interactable = true;
  if (ref_HandPointing) ref_HandPointing->SetActive(true);
  if (ref_Locker) ref_Locker->SetEnabled(false);
}

void GameStatePanel::bonusClick() {
  if (soundController) soundController->ButtonSoundPlay();
  if (ref_congratsPanel) ref_congratsPanel->SetActive(true);
}

int GameStatePanel::showRewardPOP() {
  if (luckyLevels.empty()) return 0;
  luckyIndex = std::clamp(luckyIndex, 0, static_cast<int>(luckyLevels.size()) - 1);
  const std::string key = prefkeys::LuckyLevelStatusKey(luckyIndex);
  if (prefs().GetInt(key, 0) == 1) {
    cs::Log::Info("lucky level {} was claimed already: no award", luckyLevels[luckyIndex]);
    return 0;
  }
  // drawn indexes kAwards and the sprites from 0, while luckyNo counts from 1: drawn 1 gives
  // luckyNo 2 and 150 gold.
  const int drawn = random().Range(0, static_cast<int>(kAwards.size()));
  luckyNo = drawn + 1;
  const int award = kAwards[drawn];
  if (ref_inventory && drawn < static_cast<int>(ref_inventorySprites.size()))
    ref_inventory->sprite = ref_inventorySprites[drawn];
  if (ref_bonusMsg)
    ref_bonusMsg->text = "You have been awarded with " + std::to_string(award) + " Gold";
  {
    // The claim and the cash reach the store in one write.
    cs::PrefTransaction together(prefs());
    prefs().SetInt(key, 1);
    Constants::SetTotalCash(prefs(), award);
  }
  if (auto* hub = FindObjectOfType<UIController>()) hub->UpdateTotalCashUI();
  Emit("lucky_award", {{"level", std::int64_t{luckyLevels[luckyIndex]}},
                       {"amount", std::int64_t{award}},
                       {"cash", std::int64_t{Constants::GetTotalCash(prefs())}}});
  if (ref_congratsPanel) ref_congratsPanel->SetActive(true);
  return award;
}

void GameStatePanel::disableCongratsPanel() {
  if (luckyLevels.empty()) {
    if (ref_congratsPanel) ref_congratsPanel->SetActive(false);
    return;
  }
  luckyIndex = std::clamp(luckyIndex, 0, static_cast<int>(luckyLevels.size()) - 1);
  prefs().SetInt(prefkeys::LuckyLevelStatusKey(luckyIndex), 1);
  // Stops at the last entry: with three levels, index 1 becomes 2 and 2 stays 2.
  luckyIndex = std::min(luckyIndex + 1, static_cast<int>(luckyLevels.size()) - 1);
  currentLuckyLevel = luckyLevels[luckyIndex];
  if (ref_BonusText) ref_BonusText->text = "On Level: " + std::to_string(currentLuckyLevel);
  if (ref_Bonus_btn) ref_Bonus_btn->interactable = false;
  if (ref_congratsPanel) ref_congratsPanel->SetActive(false);
  if (ref_HandPointing) ref_HandPointing->SetActive(false);
  if (ref_Locker) ref_Locker->SetEnabled(true);
}

}  // namespace curbside
