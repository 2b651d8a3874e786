// The main menu: panels and their placements, the F1 shortcut and its
// notice, the rewarded cash, the store and privacy pages, exit, and the
// level grid's locks and selection.
#include <filesystem>

#include "core/Constants.h"
#include "core/PrefKeys.h"
#include "frontend/MenuFixture.h"
#include "frontend/MenuLinks.h"
#include "frontend/RateUsPrompt.h"
#include "platform/engine/Application.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"
#include "scenes/DialogBoxTemplate.h"
#include "services/DialogBox.h"
#include "support/TempFolder.h"

namespace curbside {
namespace {

using testing::MenuFixture;

// Adds nothing to MenuFixture. A test that wants another scene sets deletePrefs, withSound or
// levelNumbers before LoadMenu, because Build reads them while the scene is being built.
class MainMenuTest : public MenuFixture {};

TEST_F(MainMenuTest, TheLockedF1ShortcutShowsTheNoticeForThreeSecondsAndLoadsNothing) {
  // Missing, or any text but "true" (letter case counts).
  for (const char* stored : {"", "false", "True", "TRUE", "yes"}) {
    // Each round starts from an empty store; the "" case writes nothing and so stands for the
    // missing key.
    store_->DeleteAll();
    if (*stored) prefs().SetString(prefkeys::kF1Bought, stored);
    LoadMenu();
    // Recorded events pile up over the rounds, so the cues are compared with the count before the
    // press and not with zero.
    const int cues = Cues();
    menu->F1modeButton();
    EXPECT_TRUE(Shown(menu->unlockCarText)) << stored;
    StepSeconds(2.9);
    EXPECT_TRUE(Shown(menu->unlockCarText)) << stored;
    StepSeconds(0.2);
    EXPECT_FALSE(Shown(menu->unlockCarText)) << stored;
    EXPECT_EQ(Loads("GamePlay"), 0) << stored;
    EXPECT_EQ(Cues(), cues) << "no cue for the locked shortcut: " << stored;
  }
}

TEST_F(MainMenuTest, TwoPressesOfTheLockedShortcutHideTheNoticeThreeSecondsAfterTheFirst) {
  LoadMenu();
  menu->F1modeButton();
  StepSeconds(2.0);
  // The second press neither extends nor restarts the wait. Had it restarted the three seconds,
  // the notice would stay up until 5.0 s; it is still up at 2.9 s and gone at 3.1 s. The last
  // check, at 5.6 s, lies past the moment when a timer of the second press would run out, and
  // finds the notice still hidden.
  menu->F1modeButton();
  StepSeconds(0.9);
  EXPECT_TRUE(Shown(menu->unlockCarText));
  StepSeconds(0.2);  // 3.1 s after the first press
  EXPECT_FALSE(Shown(menu->unlockCarText)) << "the first press's routine hides it";
  StepSeconds(2.5);
  EXPECT_FALSE(Shown(menu->unlockCarText));
}

TEST_F(MainMenuTest, TheOwnedF1ShortcutStartsTheEndlessModeWhateverIsSelected) {
  prefs().SetString(prefkeys::kF1Bought, "true");
  // A stored level selection must not turn the shortcut into a normal level: the mode written is
  // still the endless one.
  prefs().SetInt(prefkeys::kSelectedLevel, 7);
  LoadMenu();
  menu->F1modeButton();
  EXPECT_FALSE(Shown(menu->unlockCarText));
  // The loaded scene is checked a frame after the press, once the load has taken effect.
  Step(kFrame);
  EXPECT_EQ(prefs().GetInt(prefkeys::kMode), prefkeys::kModeEndless);
  EXPECT_EQ(Loads("GamePlay"), 1);
  EXPECT_EQ(activeScene().name(), "GamePlay");
}

TEST_F(MainMenuTest, PanelsSwitchAndOnlyOpeningSettingsOrExitReportsAPlacement) {
  // Before LoadMenu, so that the manager is there when the panels open. It survives the change of
  // scene.
  StartAds();
  LoadMenu();
  menu->SettingsPanel(true);
  EXPECT_EQ(Placements("OnSettingsScreen"), 1);
  EXPECT_TRUE(Shown(menu->settingsPanel));
  EXPECT_FALSE(Shown(menu->mainMenuPanel));
  menu->SettingsPanel(false);
  // Still 1: closing a panel reports no placement, so the count grows with openings only.
  EXPECT_EQ(Placements("OnSettingsScreen"), 1);
  menu->ExitPanel(true);
  EXPECT_EQ(Placements("OnExitScreen"), 1);
  EXPECT_TRUE(Shown(menu->exitPanel));
  menu->ExitPanel(false);
  EXPECT_EQ(Placements("OnExitScreen"), 1);
  EXPECT_TRUE(Shown(menu->mainMenuPanel)) << "closing the settings brings the main panel back";
  EXPECT_FALSE(Shown(menu->settingsPanel));
  EXPECT_FALSE(Shown(menu->exitPanel));

  menu->NextFromMainMenu(true);
  EXPECT_TRUE(Shown(menu->levelSelectionParent));
  EXPECT_FALSE(Shown(menu->mainMenuPanel));
  menu->NextFromLevelSelection(true);
  EXPECT_TRUE(Shown(menu->carSelectionUI));
  EXPECT_FALSE(Shown(menu->levelSelectionParent));
  // The F1 button is hidden on the car screen and is expected back once BackFromLevelSelection has
  // returned to the main panel.
  EXPECT_FALSE(Shown(menu->f1ForMainMenu));
  menu->NextFromLevelSelection(false);
  EXPECT_TRUE(Shown(menu->levelSelectionParent));
  EXPECT_FALSE(Shown(menu->carSelectionUI));
  menu->BackFromLevelSelection();
  EXPECT_TRUE(Shown(menu->mainMenuPanel));
  EXPECT_TRUE(Shown(menu->f1ForMainMenu));
  EXPECT_TRUE(Shown(menu->cashParent));
}

TEST_F(MainMenuTest, PanelsWorkWithoutTheSoundControllerAndTheAdManager) {
  // Build then creates no SoundController, and without StartAds there is no ad manager either. The
  // panels must still switch; the two zero counts show that nothing was cued or reported.
  withSound = false;
  LoadMenu();
  menu->SettingsPanel(true);
  menu->ExitPanel(true);
  EXPECT_TRUE(Shown(menu->settingsPanel));
  EXPECT_TRUE(Shown(menu->exitPanel));
  EXPECT_EQ(Count("ad_placement"), 0);
  EXPECT_EQ(Cues(), 0);
}

TEST_F(MainMenuTest, AWatchedVideoPaysEightHundredOnceAndShowsItOnBothCashLabels) {
  Constants::SetTotalCash(prefs(), 100);
  StartAds();
  LoadMenu();
  OpenCarScreen();
  // Presses while a video plays must not stack listeners that pay again.
  menu->WatchVideo();
  menu->WatchVideo();
  menu->WatchVideo();
  // Long enough for the video of 2 s. One payment gives 100 + 800 = 900; if all three presses had
  // paid, the total would be 2500.
  StepSeconds(2.5);
  EXPECT_EQ(Constants::GetTotalCash(prefs()), 900);
  EXPECT_EQ(menu->cashText->text, "900");
  EXPECT_EQ(cars()->cashText->text, "900");
  EXPECT_EQ(ads->OnRewardedVideoCallBack.Count(), 0u) << "the handler took itself off";
}

// The menu never asks whether a video is ready; the ad manager loads the
// next one after each, so every press of FREE 800 CASH pays.
TEST_F(MainMenuTest, ThreeWatchedFreeCashVideosPayTwoThousandFourHundred) {
  StartAds();
  LoadMenu();
  for (int i = 0; i < 3; ++i) {
    menu->WatchVideo();
    StepSeconds(3.0);  // the 2 s video, then the next one loads in 0.5 s
  }
  EXPECT_EQ(Constants::GetTotalCash(prefs()), 2400);
  EXPECT_EQ(menu->cashText->text, "2400");
  EXPECT_EQ(Count("reward_earned"), 3);
}

TEST_F(MainMenuTest, AResultOfAnotherRewardTypePaysNothingAndKeepsTheHandler) {
  StartAds();
  LoadMenu();
  // The handler is added by hand and the results are invoked directly, so each pairing of result
  // and reward type can be tried without playing a video.
  ads->OnRewardedVideoCallBack.Add(menu, &MainMenuManager::Instance_OnRewardedVideoCallBack);
  for (RewardType t : {RewardType::Cash, RewardType::UnlockLevel, RewardType::Continue})
    ads->OnRewardedVideoCallBack.Invoke(RewardVideoResults::Completed, t, 800);
  // Here the type is right but the video was skipped. Only Completed together with Coins pays, and
  // only that pair takes the handler off; any of the others must leave it waiting, which the count
  // of 1 confirms.
  ads->OnRewardedVideoCallBack.Invoke(RewardVideoResults::Skipped, RewardType::Coins, 800);
  EXPECT_EQ(Constants::GetTotalCash(prefs()), 0);
  EXPECT_EQ(ads->OnRewardedVideoCallBack.Count(), 1u);
  ads->OnRewardedVideoCallBack.Invoke(RewardVideoResults::Completed, RewardType::Coins, 800);
  EXPECT_EQ(Constants::GetTotalCash(prefs()), 800);
  EXPECT_EQ(ads->OnRewardedVideoCallBack.Count(), 0u);
}

TEST_F(MainMenuTest, NoRewardRegistrationOutlivesTheMenu) {
  StartAds();
  LoadMenu();
  // Pressed before any video is ready: each press is a stale registration
  // in the making.
  ads->OnRewardedVideoCallBack.Add(menu, &MainMenuManager::Instance_OnRewardedVideoCallBack);
  // The same handler is registered twice by hand, and WatchVideo follows, so leaving the menu has
  // to clear every registration and not just one.
  ads->OnRewardedVideoCallBack.Add(menu, &MainMenuManager::Instance_OnRewardedVideoCallBack);
  menu->WatchVideo();
  sceneManager().LoadScene("GamePlay");
  Step(kFrame);
  ASSERT_TRUE(AdsManager::Instance(engine)) << "the ad manager outlives the menu";
  EXPECT_EQ(ads->OnRewardedVideoCallBack.Count(), 0u);
  // A result that would have paid in the menu now reaches no handler. Without the clean-up, the ad
  // manager would call into a menu that is gone.
  ads->OnRewardedVideoCallBack.Invoke(RewardVideoResults::Completed, RewardType::Coins, 800);
  EXPECT_EQ(Constants::GetTotalCash(prefs()), 0);
}

TEST_F(MainMenuTest, TheVideoButtonDoesNothingWithoutTheAdManager) {
  LoadMenu();
  menu->WatchVideo();
  StepSeconds(3.0);
  EXPECT_EQ(Constants::GetTotalCash(prefs()), 0);
}

TEST_F(MainMenuTest, TheStoreAndPrivacyPagesOpenTheirAddresses) {
  LoadMenu();
  menu->RateUs();
  menu->MoreGamesPanel();
  menu->PrivacyPolicy();
  Step(kFrame);
  const auto& opened = application().openedUrls();
  // An ASSERT, because the indexing below needs all three entries.
  ASSERT_EQ(opened.size(), 3u);
  EXPECT_EQ(opened[0], std::string(menulinks::kAppDetailsPrefix) + "com.curbside.game");
  EXPECT_EQ(opened[1], menulinks::kMoreGames);
  EXPECT_EQ(opened[2], menulinks::kPrivacyPolicy);
  EXPECT_EQ(Cues(), 2) << "the privacy page plays no cue";
}

TEST_F(MainMenuTest, YesExitEndsAtOnceWithEveryEarlierWriteOnDisk) {
  // Declared first and so destroyed last: the folder outlives both connections to the database
  // inside it.
  const curbside::testing::TempFolder dir("curbside-frontend-exit");
  auto file = cs::PrefStore::Open((dir / "prefs.db").string());
  prefs().Install(file.get());
  LoadMenu();
  menu->SelectLevel(1);
  Constants::SetTotalCash(prefs(), 1234);
  bool terminated = false;
  // The hook takes the place of ending the process, so the test can go on after YesExit and look
  // at the file.
  application().SetTerminateHook([&] { terminated = true; });
  menu->YesExit();
  EXPECT_TRUE(terminated);
  EXPECT_FALSE(application().quitRequested()) << "no orderly quit";
  // A second connection sees the writes without the first one closing.
  auto reader = cs::PrefStore::Open((dir / "prefs.db").string());
  EXPECT_EQ(reader->GetInt("TotalCash", 0), 1234);
  EXPECT_EQ(reader->GetInt("SelectedLevel", 0), 1);
  // The file store is local and is destroyed at the end of this test, before the fixture, so the
  // preferences return to the fixture's store first.
  prefs().Install(store_.get());
}

TEST_F(MainMenuTest, DeletePrefsStartsFromAnEmptyStore) {
  Constants::SetTotalCash(prefs(), 500);
  Constants::SetTotalScore(prefs(), 70);
  // Stored progress of 5 would leave level 2 open. Its lock showing below proves that progress was
  // wiped too, along with cash and score.
  prefs().SetInt(prefkeys::kCurrentLevel, 5);
  deletePrefs = true;
  LoadMenu();
  EXPECT_EQ(menu->cashText->text, "0");
  EXPECT_EQ(menu->scoreText->text, "0");
  EXPECT_FALSE(Shown(menu->levelBtns[0]->lockImage));
  EXPECT_TRUE(Shown(menu->levelBtns[1]->lockImage));
}

TEST_F(MainMenuTest, CashAndScoreShowTheStoredTotals) {
  Constants::SetTotalCash(prefs(), 2500);
  Constants::SetTotalScore(prefs(), 420);
  LoadMenu();
  EXPECT_EQ(menu->cashText->text, "2500");
  EXPECT_EQ(menu->scoreText->text, "420");
  EXPECT_EQ(time().timeScale(), 1.0f);
}

TEST_F(MainMenuTest, AnEmptyStoreOpensLevelOneOnlyAndStoresItsSelection) {
  LoadMenu();
  // Read with a default of 0, so the 1 can only come from a stored value: the menu writes its
  // first selection itself.
  EXPECT_EQ(prefs().GetInt(prefkeys::kSelectedLevel, 0), 1);
  for (int i = 0; i < levelButtons; ++i) {
    EXPECT_EQ(Shown(menu->levelBtns[i]->lockImage), i > 0) << i;
    EXPECT_EQ(menu->levelBtns[i]->GetComponent<cs::Button>()->interactable, i == 0) << i;
  }
  menu->NextFromMainMenu(true);  // captions are written when the grid first shows
  EXPECT_EQ(menu->levelBtns[2]->levelNoText->text, "LEVEL 3");
}

TEST_F(MainMenuTest, SelectingAnOpenLevelStoresItHighlightsItAloneAndCuesOnce) {
  prefs().SetInt(prefkeys::kCurrentLevel, 4);
  LoadMenu();
  // A current level of 4 opens levels 1 to 4, which are the indexes 0 to 3, so the locks begin at
  // index 4.
  for (int i = 0; i < levelButtons; ++i) EXPECT_EQ(Shown(menu->levelBtns[i]->lockImage), i >= 4);
  const int cues = Cues();
  // Level 5 is index 4, the first locked one. The selection stays at the 1 stored when the menu
  // loaded.
  menu->SelectLevel(5);
  Step(kFrame);
  EXPECT_EQ(prefs().GetInt(prefkeys::kSelectedLevel), 1) << "a locked level is ignored";
  EXPECT_EQ(Cues(), cues);
  menu->SelectLevel(3);
  Step(kFrame);
  EXPECT_EQ(prefs().GetInt(prefkeys::kSelectedLevel), 3);
  for (int i = 0; i < levelButtons; ++i)
    EXPECT_EQ(menu->levelBtns[i]->selectedImage->enabled(), i == 2) << i;
  EXPECT_EQ(Cues(), cues + 1);
}

TEST_F(MainMenuTest, GridLocksFollowThePositionNotTheShownNumber) {
  // The first button shows 6 but is the first in the grid. With a current level of 2 it is open,
  // as is the second, which shows 5; going by the shown number would lock both.
  levelNumbers = {6, 5, 4, 3, 2, 1};
  prefs().SetInt(prefkeys::kCurrentLevel, 2);
  LoadMenu();
  for (int i = 0; i < levelButtons; ++i)
    EXPECT_EQ(Shown(menu->levelBtns[i]->lockImage), i >= 2) << i;
  menu->NextFromMainMenu(true);
  EXPECT_EQ(menu->levelBtns[0]->levelNoText->text, "LEVEL 6");
}

}  // namespace
}  // namespace curbside

namespace curbside {
namespace {

// Each level of the grid shows the stars of its best run.
class LevelGridStarsTest : public MenuFixture {};

TEST_F(LevelGridStarsTest, EachLevelShowsTheStarsOfItsBestRun) {
  prefs().SetInt(prefkeys::kCurrentLevel, 4);
  prefs().SetInt(prefkeys::LevelStarsKey(1), 5);
  prefs().SetInt(prefkeys::LevelStarsKey(2), 2);
  // Level 3 gets no stars key, so its missing value has to read as zero stars.
  LoadMenu();
  menu->NextFromMainMenu(true);
  Step(kFrame);
  ASSERT_GE(menu->levelBtns.size(), 3u);
  EXPECT_EQ(menu->levelBtns[0]->starsText->text, "\u2605\u2605\u2605\u2605\u2605");
  EXPECT_EQ(menu->levelBtns[1]->starsText->text, "\u2605\u2605\u2606\u2606\u2606");
  EXPECT_EQ(menu->levelBtns[2]->starsText->text, "\u2606\u2606\u2606\u2606\u2606")
      << "a level not yet finished";
  // Counts outside the range are clamped: 9 of 5 gives five filled stars, and -1 of 3 gives three
  // hollow ones. The text thus has as many characters as the second argument says.
  EXPECT_EQ(LevelBtnController::StarsText(9, 5), LevelBtnController::StarsText(5, 5));
  EXPECT_EQ(LevelBtnController::StarsText(-1, 3), "\u2606\u2606\u2606");
}

// The rating prompt after the third level, once per run, and never in a run
// in which another dialog (consent, IP permission) has come up.
class RatingPromptTest : public MenuFixture {
 protected:
  // Meets the conditions for the prompt: an ad manager with the dialog template attached, and
  // progress past the third level. What remains to decide is whether a dialog was shown earlier in
  // the run.
  void Ask() {
    StartAds();
    DialogBoxTemplate::AttachTo(*ads);
    prefs().SetInt(prefkeys::kCurrentLevel, 5);
  }
  // Each call adds a new prompt component, so the memory of having asked must outlive the
  // component for the second call to stay silent.
  void OpenMenuPrompt() {
    CreateGameObject("RateUsPrompt")->AddComponent<RateUsPrompt>();
    StepFrames(3);
  }
};

TEST_F(RatingPromptTest, ARunWithoutAnotherDialogAsksForARatingOnce) {
  Ask();
  OpenMenuPrompt();
  EXPECT_EQ(Count("dialog_opened", "name", "RateUsPopUp"), 1);
  // OpenDialog fetches the prompt that is already up and records no further opening, as the count
  // below stays at 1. Declining it does not make the next prompt ask again.
  ads->OpenDialog("RateUsPopUp")->negativeButton->Press();
  OpenMenuPrompt();
  EXPECT_EQ(Count("dialog_opened", "name", "RateUsPopUp"), 1) << "once per run";
}

TEST_F(RatingPromptTest, ARunThatShowedAnotherDialogAsksNoRating) {
  Ask();
  ads->ShowIPPermissionPopUp();
  // The other dialog is answered and closed before the prompt starts, so having been shown in this
  // run is enough to hold the rating back; it need not still be on screen.
  ads->OpenDialog("IPPermission")->positiveButton->Press();
  StepFrames(1);
  OpenMenuPrompt();
  EXPECT_EQ(Count("dialog_opened", "name", "RateUsPopUp"), 0);
}

}  // namespace
}  // namespace curbside
