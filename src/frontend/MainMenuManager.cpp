/*
 * Runs the main menu: button handlers switch panels through Show, play the click sound through
 * ButtonCue and write choices to the preference store. Awake fills the wallet and score labels;
 * Start then sets the locks of the level grid and loads currentLevel, the limit that SelectLevel
 * checks against. A rewarded video runs in two halves: WatchVideo registers the listener and asks
 * for the ad, and the callback pays and takes the listener off. Panels, labels and the ad and
 * sound managers may be absent, so they are tested before use.
 */
#include "frontend/MainMenuManager.h"

#include <string>

#include "audio/SoundController.h"
#include "core/Constants.h"
#include "core/PrefKeys.h"
#include "frontend/CarSelectionUI.h"
#include "frontend/LevelBtnController.h"
#include "frontend/MenuLinks.h"
#include "platform/engine/Application.h"
#include "platform/engine/InstanceSlot.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "services/AdsManager.h"

namespace curbside {

cs::Ref<MainMenuManager>& MainMenuManager::instance(cs::Engine& engine) {
  return cs::InstanceSlot<MainMenuManager>::Of(engine);
}

MainMenuManager::MainMenuManager()
    : moreGamesUrl(menulinks::kMoreGames),
      appDetailsUrlPrefix(menulinks::kAppDetailsPrefix),
      privacyPolicyUrl(menulinks::kPrivacyPolicy) {}

void MainMenuManager::Awake() {
  // Only an empty slot is filled, so a second manager leaves the first one registered.
  if (!instance(engine())) instance(engine()) = this;
  if (AdsManager::Instance(engine())) AdsManager::Instance(engine())->ShowBannerTop();
  // The wipe comes before the reads below, so the labels show the emptied store and not the old
  // totals.
  if (deletePrefs) prefs().DeleteAll();
  currentCash = Constants::GetTotalCash(prefs());
  currentScore = Constants::GetTotalScore(prefs());
  if (cashText) cashText->text = std::to_string(currentCash);
  if (scoreText) scoreText->text = std::to_string(currentScore);
}

void MainMenuManager::OnEnable() {
  // Done on each enabling, not just on creation, so the menu never depends on the time scale in
  // force before it.
  time().SetTimeScale(1.0f);
}

void MainMenuManager::Start() {
  CheckUnlockedLevels();
  if (SoundController::instance(engine())) SoundController::instance(engine())->MenuMusicPlay();
}

void MainMenuManager::OnDestroy() {
  // The ad manager outlives the menu: take every registration of ours off.
  if (AdsManager* ads = AdsManager::Instance(engine()).Get())
    while (ads->OnRewardedVideoCallBack.Remove(
        this, &MainMenuManager::Instance_OnRewardedVideoCallBack)) {
    }
}

void MainMenuManager::ButtonCue() {
  if (SoundController::instance(engine())) SoundController::instance(engine())->ButtonSoundPlay();
}

void MainMenuManager::Show(const cs::Ref<cs::GameObject>& panel, bool visible) {
  if (panel) panel->SetActive(visible);
}

// The two panels are kept in opposite states, so the same handler opens the grid (true) and leaves
// it (false).
void MainMenuManager::NextFromMainMenu(bool isEnable) {
  Show(levelSelectionParent, isEnable);
  Show(mainMenuPanel, !isEnable);
  ButtonCue();
}

void MainMenuManager::BackFromLevelSelection() {
  Show(mainMenuPanel, true);
  Show(levelSelectionParent, false);
  Show(cashParent, true);
  Show(f1ForMainMenu, true);
  ButtonCue();
}

// Only the car screen and the grid swap with isEnable. The F1 object is hidden for either value
// and comes back in BackFromLevelSelection.
void MainMenuManager::NextFromLevelSelection(bool isEnable) {
  Show(mainMenuPanel, false);
  Show(carSelectionUI, isEnable);
  Show(levelSelectionParent, !isEnable);
  Show(f1ForMainMenu, false);
  ButtonCue();
}

void MainMenuManager::SettingsPanel(bool isEnable) {
  ButtonCue();
  // Reported on opening only; closing the panel must not count as another visit.
  if (isEnable && AdsManager::Instance(engine()))
    AdsManager::Instance(engine())->OnSettingsScreen();
  Show(mainMenuPanel, !isEnable);
  Show(settingsPanel, isEnable);
}

void MainMenuManager::ExitPanel(bool isEnable) {
  ButtonCue();
  if (isEnable && AdsManager::Instance(engine())) AdsManager::Instance(engine())->OnExitScreen();
  Show(exitPanel, isEnable);
}

void MainMenuManager::YesExit() {
  ButtonCue();
  // No orderly shutdown: the preference store is durable at every write, so
  // nothing written before this is lost.
  application().Terminate();
}

void MainMenuManager::NoExit() {
  ButtonCue();
  Show(exitPanel, false);
}

void MainMenuManager::MainMenuPanel(bool isEnable) {
  ButtonCue();
  Show(mainMenuPanel, isEnable);
}

void MainMenuManager::MoreGamesPanel() {
  ButtonCue();
  // The test for an unset function comes first, because calling an empty std::function throws.
  if (!openMoreGames || !openMoreGames()) application().OpenURL(moreGamesUrl);
}

void MainMenuManager::RateUs() {
  ButtonCue();
  application().OpenURL(appDetailsUrlPrefix + application().identifier());
}

void MainMenuManager::PrivacyPolicy() {
  application().OpenURL(privacyPolicyUrl);
}

void MainMenuManager::F1modeButton() {
  // A missing record reads as kFalse, so a fresh store gets the notice. Anything but the exact
  // kTrue text is refused, and without the click sound.
  if (prefs().GetString(prefkeys::kF1Bought, prefkeys::kFalse) != prefkeys::kTrue) {
    StartCoroutine(ShowCarText());
    return;
  }
  ButtonCue();
  if (carSelectionUI)
    if (auto* cars = carSelectionUI->GetComponent<CarSelectionUI>()) cars->LoadGamePlay(false);
}

cs::Routine MainMenuManager::ShowCarText() {
  Show(unlockCarText, true);
  // The routine is suspended here while frames go on, then resumes to hide the text.
  co_await cs::WaitForSeconds{kNoticeSeconds};
  Show(unlockCarText, false);
}

void MainMenuManager::WatchVideo() {
  AdsManager* ads = AdsManager::Instance(engine()).Get();
  if (!ads) return;
  // One registration at a time: presses while no video comes would
  // otherwise stack listeners, and one earned video would pay once per press.
  ads->OnRewardedVideoCallBack.Remove(this, &MainMenuManager::Instance_OnRewardedVideoCallBack);
  ads->OnRewardedVideoCallBack.Add(this, &MainMenuManager::Instance_OnRewardedVideoCallBack);
  // Asked for only after the listener is in place, so a result that arrives during this call is
  // not missed.
  ads->ShowRewardedVideo(RewardType::Coins, kVideoCash);
}

void MainMenuManager::Instance_OnRewardedVideoCallBack(RewardVideoResults _result,
                                                       RewardType _rewardType, int _valueOfReward) {
  // Any other result or reward type pays nothing and leaves the listener registered; the next
  // WatchVideo replaces it, or OnDestroy removes it.
  if (_result != RewardVideoResults::Completed || _rewardType != RewardType::Coins) return;
  Constants::SetTotalCash(prefs(), _valueOfReward);
  // Read back from the store, so both labels show what was saved. The car screen has a cash label
  // of its own, which would otherwise keep the old total.
  const int cash = Constants::GetTotalCash(prefs());
  UpdateCashText(cash);
  if (carSelectionUI)
    if (auto* cars = carSelectionUI->GetComponent<CarSelectionUI>())
      if (cars->cashText) cars->cashText->text = std::to_string(cash);
  if (AdsManager* ads = AdsManager::Instance(engine()).Get())
    ads->OnRewardedVideoCallBack.Remove(this, &MainMenuManager::Instance_OnRewardedVideoCallBack);
}

void MainMenuManager::UpdateCashText(int val) {
  if (cashText) cashText->text = std::to_string(val);
}

void MainMenuManager::CheckUnlockedLevels() {
  currentLevel = prefs().GetInt(Constants::currentLevelPref, 1);
  selectedLevel = prefs().GetInt(Constants::selectedLevelPref, 1);
  // Writes the default back too, so the key exists from now on, even for readers that use a
  // different default.
  prefs().SetInt(Constants::selectedLevelPref, selectedLevel);
  // Button i stands for level i + 1. With currentLevel 3, buttons 0 to 2 are open, and button 3 is
  // locked because 3 < 4.
  for (std::size_t i = 0; i < levelBtns.size(); ++i)
    if (levelBtns[i]) levelBtns[i]->SetLocked(currentLevel < static_cast<int>(i) + 1);
}

void MainMenuManager::SelectLevel(int lvlNumber) {
  // A locked level is ignored silently. currentLevel is 0 until CheckUnlockedLevels has run, which
  // refuses every level from 1 up.
  if (lvlNumber > currentLevel) return;
  prefs().SetInt(Constants::selectedLevelPref, lvlNumber);
  // The default 0 matches no button, since levels count from 1.
  const int stored = prefs().GetInt(Constants::selectedLevelPref, 0);
  for (std::size_t i = 0; i < levelBtns.size(); ++i) {
    if (!levelBtns[i]) continue;
    const bool shown = static_cast<int>(i) + 1 == stored;
    levelBtns[i]->SetSelected(shown);
    if (shown) ButtonCue();
  }
}

void MainMenuManager::OpenMissionMenu() {
  ButtonCue();
  sceneManager().LoadScene(kMissionMenuScene);
}

}  // namespace curbside
