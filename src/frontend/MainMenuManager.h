#pragma once
// The main menu of the "MainMenu" scene: switches its panels (main, level
// grid, car screen, settings, exit), shows the wallet and the total score,
// runs the level grid (locks from "CurrentLevel", the choice in
// "SelectedLevel"), offers the F1 shortcut into the endless mode and a
// rewarded video worth 800 cash, opens the store and privacy pages, and
// ends the process on "yes, exit". Keeps nothing beyond the scene: every
// choice is in the preference store, where the gameplay scene reads it.
//
// Lifetime: an object of the menu scene. `instance` is the first live
// manager. Its rewarded-video listener is registered at most once at a time
// and taken off the ad manager (which outlives the menu) when the menu goes,
// so one earned video pays once and no registration outlives the menu.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "services/RewardType.h"
#include "services/RewardVideoResults.h"

namespace cs {
class Engine;
class Text;
}  // namespace cs

namespace curbside {

class LevelBtnController;

class MainMenuManager : public cs::Component {
 public:
  // The cash one watched video pays.
  static constexpr int kVideoCash = 800;
  // Seconds the F1 notice stays up after a press.
  static constexpr float kNoticeSeconds = 3.0f;

  // The engine's first live manager (cs::InstanceSlot), or empty.
  static cs::Ref<MainMenuManager>& instance(cs::Engine& engine);
  static constexpr const char* kMissionMenuScene = "MissionMenu";

  cs::Ref<cs::GameObject> mainMenuPanel;
  cs::Ref<cs::GameObject> levelSelectionParent;
  cs::Ref<cs::GameObject> settingsPanel;
  cs::Ref<cs::GameObject> exitPanel;
  cs::Ref<cs::GameObject> cashParent;
  cs::Ref<cs::GameObject> carSelectionUI;
  cs::Ref<cs::Text> cashText;
  cs::Ref<cs::Text> scoreText;
  std::vector<cs::Ref<LevelBtnController>> levelBtns;
  // Clears the whole preference store when the menu is created.
  bool deletePrefs = false;
  cs::Ref<cs::GameObject> unlockCarText;
  cs::Ref<cs::GameObject> f1ForMainMenu;
  // Addresses (defaults from frontend/MenuLinks.h).
  std::string moreGamesUrl;
  // Opens the more-games screen (set where the scene is built); MORE GAMES
  // calls it and opens the publisher's store page (moreGamesUrl) when it is
  // unset or returns false (the build has no such screen).
  std::function<bool()> openMoreGames;
  std::string appDetailsUrlPrefix;
  std::string privacyPolicyUrl;

  int currentLevel = 0;
  int selectedLevel = 0;
  int currentCash = 0;
  int currentScore = 0;

  MainMenuManager();

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;

  // Panels.
  void NextFromMainMenu(bool isEnable);
  void BackFromLevelSelection();
  void NextFromLevelSelection(bool isEnable);
  void SettingsPanel(bool isEnable);
  void ExitPanel(bool isEnable);
  void YesExit();
  void NoExit();
  void MainMenuPanel(bool isEnable);
  void MoreGamesPanel();
  void RateUs();
  void PrivacyPolicy();
  // The MISSIONS button: the cue, then the mission-mode menu.
  void OpenMissionMenu();

  void F1modeButton();
  cs::Routine ShowCarText();

  void WatchVideo();
  void Instance_OnRewardedVideoCallBack(RewardVideoResults _result, RewardType _rewardType,
                                        int _valueOfReward);
  void UpdateCashText(int val);

  // Level grid.
  void CheckUnlockedLevels();
  void SelectLevel(int lvlNumber);

 private:
  void ButtonCue();
  void Show(const cs::Ref<cs::GameObject>& panel, bool visible);
};

}  // namespace curbside
