// The in-game interface: the start countdown and the recommendation pop-up,
// the race timer, the message line, pause, the end panels and their buttons.
#include <set>

#include "core/Constants.h"
#include "core/PrefKeys.h"
#include "hud/GameOverUI.h"
#include "hud/LevelCompleteUI.h"
#include "platform/engine/AudioListenerState.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "support/GameplayFixture.h"

namespace curbside {
namespace {

using testing::GameplayFixture;

// Plays the gameplay scene frame by frame and checks what the HUD shows against the game clock.
// The tests load the scene, drive it through the HUD's own handlers or coroutines started on gm,
// then read texts, active flags, preferences and the time scale. Preferences that steer the
// countdown or the mode are written before the load, because the scene acts on them as it starts.
// Waits are measured in game time, so they stand still while the time scale is 0.
class UIManagerTest : public GameplayFixture {
 protected:
  // Seconds of game time since the scene's first frame when `pred` held.
  template <typename Pred>
  double SecondsUntil(Pred pred, double limit = 20.0) {
    // Counting starts at this call, not at the load: a caller that has already stepped a frame
    // adds kFrame itself, as the countdown test does.
    const double start = time().time();
    while (!pred() && time().time() - start < limit) Step(kFrame);
    // Running into the limit is not reported as a failure. The caller gets a value of about
    // `limit` and has to compare it with the expected time.
    return time().time() - start;
  }
};

TEST_F(UIManagerTest, WithARecommendedCarTheControlsAppearAfterFourPointSixSeconds) {
  LoadGameplay();
  Step(kFrame);  // the countdown starts with the HUD's first frame
  EXPECT_FALSE(ui->BtnsPanel->activeSelf());
  std::vector<std::string> shown;
  const double t = SecondsUntil([&] {
    const std::string s = TextOf(ui->StartTimer);
    // The predicate also samples the text each frame. Only a non-empty text that differs from the
    // last one is kept, so a "3" shown for many frames gives one entry.
    if (!s.empty() && (shown.empty() || shown.back() != s)) shown.push_back(s);
    return gm->isGameStarted;
  });
  EXPECT_NEAR(t + kFrame, 4.6, 1.5 / 60.0);
  EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1", "GO"}));
  EXPECT_TRUE(ui->BtnsPanel->activeSelf());
  EXPECT_EQ(TextOf(ui->StartTimer), "");
  EXPECT_FALSE(ui->carRecommendationPopup->activeSelf());
}

TEST_F(UIManagerTest, AnUnrecommendedCarHoldsTheCountdownAtOneUntilContinue) {
  prefs().DeleteKey(prefkeys::kCarRecommended);  // absent reads 0
  LoadGameplay();
  // The returned time is not needed; the call only brings the scene to the frame where "1"
  // appears, which is also where the pop-up stops the clock.
  SecondsUntil([&] { return TextOf(ui->StartTimer) == "1"; });
  EXPECT_TRUE(ui->carRecommendationPopup->activeSelf());
  EXPECT_EQ(time().timeScale(), 0.0f);
  StepSeconds(10.0);
  EXPECT_EQ(TextOf(ui->StartTimer), "1") << "nothing moves while the pop-up is up";
  ui->ContinueBtn();
  EXPECT_FALSE(ui->carRecommendationPopup->activeSelf());
  const double t = SecondsUntil([&] { return TextOf(ui->StartTimer) == "GO"; });
  // The 0.9 s run from ContinueBtn, not from when "1" first appeared, since game time stood still
  // in between.
  EXPECT_NEAR(t, 0.9, 1.5 / 60.0);
}

TEST_F(UIManagerTest, EndlessModeNeverShowsThePopUpAndShowsTheScore) {
  prefs().SetInt(prefkeys::kMode, 2);
  LoadGameplay();
  SkipCountdown();
  EXPECT_EQ(CountEvents("car_recommendation"), 0);
  // activeInHierarchy also takes the parents into account, so this notices a hidden group even if
  // the text object itself is still active.
  EXPECT_TRUE(ui->highScoreText->gameObject().activeInHierarchy());
}

TEST_F(UIManagerTest, NormalModeHidesTheScoreGroupEvenWhenWritten) {
  prefs().SetInt(prefkeys::kCarRecommended, 1);
  LoadGameplay();
  Step(kFrame);
  ui->DisplayHighScoreText(42);
  EXPECT_FALSE(ui->highScoreText->gameObject().activeInHierarchy());
}

// The formatter needs no scene, hence a plain TEST. Zero time and negative seconds give "00:00"
// without spaces; other values are padded to two digits with spaces round the colon, and negative
// minutes keep their sign when the seconds are positive.
TEST(RaceTimerTest, TextsOfTheRaceTimer) {
  struct Case {
    float min, secs;
    const char* text;
  } cases[] = {{0, 0, "00:00"},      {0, 7, "00 : 07"}, {12, 0, "12 : 00"}, {2, 5, "02 : 05"},
               {-1, 59, "-01 : 59"}, {-1, -1, "00:00"}, {0, -3, "00:00"}};
  for (const auto& c : cases) EXPECT_EQ(UIManager::FormatRaceTime(c.min, c.secs), c.text);
}

TEST_F(UIManagerTest, FuelGaugeShowsTheRemainingFraction) {
  LoadGameplay();
  ui->DisplayFuelLimits(25, 100);
  EXPECT_FLOAT_EQ(ui->fuelImage->fillAmount(), 0.25f);
  ui->DisplayFuelLimits(0, 100);
  EXPECT_FLOAT_EQ(ui->fuelImage->fillAmount(), 0.0f);
}

TEST_F(UIManagerTest, OverlappingMessagesShareTheMessageLine) {
  LoadGameplay();
  gm->StartCoroutine(ui->DisplayText("first"));
  StepSeconds(1.0);
  gm->StartCoroutine(ui->DisplayText("second"));
  EXPECT_EQ(TextOf(ui->checkPointReachedText), "second");
  StepSeconds(2.0);
  EXPECT_EQ(TextOf(ui->checkPointReachedText), "") << "the first run clears the line at 3 s";
  EXPECT_FALSE(ui->checkPointTextParent->activeSelf());
  gm->StartCoroutine(ui->DisplayText("third"));
  // The extra 0.05 s passes the second run's end at 4 s, while the third run's own end at 6 s is
  // still far off.
  StepSeconds(1.05);
  EXPECT_EQ(TextOf(ui->checkPointReachedText), "") << "the second run clears it 1 s later";
}

TEST_F(UIManagerTest, TheLastMotivationMessageIsNeverPicked) {
  LoadGameplay();
  std::set<std::string> seen;
  // With 60 draws it is practically certain that each message that can be picked turns up.
  // Comparing the whole set then fails both for a missing message and for an extra one.
  for (int i = 0; i < 60; ++i) {
    gm->StartCoroutine(ui->ShowRandomMotivationMessage());
    // No frame is stepped before reading, so the coroutine must write its text before its first
    // wait.
    seen.insert(TextOf(ui->motivationMessageText));
  }
  EXPECT_EQ(seen, (std::set<std::string>{"Great!", "Keep going!"}));
}

TEST_F(UIManagerTest, PauseStopsTheClockAndResumeBringsTheControlsBack) {
  prefs().SetInt(prefkeys::kCarRecommended, 1);
  LoadGameplay();
  SkipCountdown();
  ui->PauseGame();
  const float clock = gm->currentTime;
  StepSeconds(5.0);
  EXPECT_FLOAT_EQ(gm->currentTime, clock);
  EXPECT_TRUE(ui->pausePanel->activeSelf());
  EXPECT_FALSE(ui->BtnsPanel->activeSelf());
  ui->ResumeGame();
  EXPECT_TRUE(ui->BtnsPanel->activeSelf());
  StepSeconds(1.0);
  // The race clock runs down, so a smaller value shows that it is moving again.
  EXPECT_LT(gm->currentTime, clock);
}

TEST_F(UIManagerTest, StarsPopInOneByOneThenTheSoundGoesQuiet) {
  LoadGameplay();
  gm->starCount = 3;
  gm->StartCoroutine(ui->EnableLevelCompleteStars());
  EXPECT_FALSE(ui->levelCompleteStars[0]->activeSelf());
  // The star is enlarged while still hidden, so that it can shrink from 1.5 to 1 once shown.
  EXPECT_FLOAT_EQ(ui->levelCompleteStars[0]->transform().localScale().x, 1.5f);
  std::vector<double> shownAt;
  const double start = time().time();
  while (shownAt.size() < 3 && time().time() - start < 3.0) {
    Step(kFrame);
    // The number of stars seen so far is also the index of the next one to watch, so a time is
    // recorded once per star and in order.
    if (shownAt.size() < 3 && ui->levelCompleteStars[shownAt.size()]->activeSelf())
      shownAt.push_back(time().time() - start);
  }
  // An assertion that stops the test, because the lines below index three entries.
  ASSERT_EQ(shownAt.size(), 3u);
  EXPECT_NEAR(shownAt[0], 0.35, 1.5 / 60);
  EXPECT_NEAR(shownAt[1], 0.70, 1.5 / 60);
  EXPECT_NEAR(shownAt[2], 1.05, 1.5 / 60);
  EXPECT_FALSE(ui->levelCompleteStars[3]->activeSelf());
  EXPECT_EQ(audioListener().volume, 0.0f);
  StepSeconds(0.6);
  EXPECT_NEAR(ui->levelCompleteStars[2]->transform().localScale().x, 1.0f, 1e-3)
      << "each star settles at its final size";
}

TEST_F(UIManagerTest, ZeroStarsSilenceTheSoundAtOnce) {
  LoadGameplay();
  gm->starCount = 0;
  gm->StartCoroutine(ui->EnableLevelCompleteStars());
  EXPECT_EQ(audioListener().volume, 0.0f);
}

TEST_F(UIManagerTest, NextButtonLevelArithmetic) {
  struct Case {
    int selected;  // -1: absent
    int current;
    int expectSelected;  // -1: still absent
    const char* scene;
  } cases[] = {
      {9, 10, 9, "MainMenu"},  // first win of level 9 went to the main menu
      {3, 5, 4, "GamePlay"},   // a replay of level 3
      {-1, 1, 1, "GamePlay"},  // absent: compared as 1, incremented from 0
      {6, 5, 6, "GamePlay"},   // beyond the frontier: unchanged
  };
  // The level goes up when the selected one is not beyond the current one: 3 against 5 gives 4,
  // and 6 against 5 stays 6. Level 9 is the exception, keeping its number and leading to the menu.
  for (const auto& c : cases) {
    // Clears what the previous case stored, so that an absent key is really absent.
    prefs().DeleteAll();
    prefs().SetInt(prefkeys::kCarRecommended, 1);
    LoadGameplay();
    if (c.selected >= 0)
      prefs().SetInt(prefkeys::kSelectedLevel, c.selected);
    else
      prefs().DeleteKey(prefkeys::kSelectedLevel);
    prefs().SetInt(prefkeys::kCurrentLevel, c.current);
    // Puts the game in the stopped and silent state that the button has to undo.
    time().SetTimeScale(0.0f);
    audioListener().volume = 0.0f;
    ui->NextButtonPressed();
    EXPECT_EQ(time().timeScale(), 1.0f);
    EXPECT_EQ(audioListener().volume, 1.0f);
    if (c.expectSelected >= 0) {
      EXPECT_EQ(prefs().GetInt(prefkeys::kSelectedLevel, -1), c.expectSelected);
    }
    // The scene change takes effect with the next frame, not inside the button's handler.
    Step(kFrame);
    EXPECT_EQ(activeScene().name(), c.scene);
  }
}

TEST_F(UIManagerTest, RestartReloadsTheSceneAndMainMenuLeavesIt) {
  LoadGameplay();
  // A Ref tests false once its object is destroyed, which shows that the old manager went with its
  // scene.
  cs::Ref<GameManager> first = gm;
  ui->RestartGame();
  Step(kFrame);
  EXPECT_FALSE(first);
  EXPECT_EQ(activeScene().name(), "GamePlay");
  ASSERT_TRUE(GameManager::instance(engine));
  // The button is reached through the new manager, because `ui` belongs to the scene that was just
  // replaced.
  GameManager::instance(engine)->uiManager->MainMenuButton();
  Step(kFrame);
  EXPECT_EQ(activeScene().name(), "MainMenu");
  EXPECT_FALSE(GameManager::instance(engine));
}

TEST_F(UIManagerTest, TheRespawnOfferCountsDownInRealTimeThenFreesThePanel) {
  LoadGameplay();
  SkipCountdown();
  gm->StartCoroutine(gm->LevelFail());
  StepSeconds(2.5);
  ASSERT_TRUE(ui->isWatchVideoSituation);
  EXPECT_EQ(time().timeScale(), 0.0f);
  EXPECT_FALSE(ui->homeBtn->interactable);
  // Game time is stopped, so only real time can move the offer on. It is still open 17.4 s after
  // LevelFail began and closed at 17.6 s.
  StepSeconds(14.9);
  EXPECT_TRUE(ui->isWatchVideoSituation);
  EXPECT_EQ(TextOf(ui->watchVideoTimer), "1.0");
  StepSeconds(0.2);
  EXPECT_FALSE(ui->isWatchVideoSituation);
  EXPECT_TRUE(ui->homeBtn->interactable);
  EXPECT_TRUE(ui->replayBtn->interactable);
  EXPECT_FALSE(ui->watchVideoBtn->gameObject().activeSelf());
}

TEST_F(UIManagerTest, LevelCompleteBonusAddsItsTotalToTheScore) {
  LoadGameplay();
  auto* panel = CreateGameObject("Bonus");
  auto* bonus = panel->AddComponent<LevelCompleteUI>();
  Step(kFrame);
  EXPECT_EQ(bonus->levelBonus, 100);
  EXPECT_EQ(bonus->starBonus, 50);
  EXPECT_EQ(bonus->Driftbonus, 0) << "nothing was driven";
  EXPECT_EQ(bonus->totalBonus, 150);
  // Equality with the bonus alone holds because the stored total starts at 0.
  EXPECT_EQ(Constants::GetTotalScore(prefs()), bonus->totalBonus);
}

TEST_F(UIManagerTest, GameOverPanelAsksForItsAdAfterOnePointTwoSecondsOfGameTime) {
  LoadGameplay();
  auto* panel = CreateGameObject("Failed");
  panel->AddComponent<GameOverUI>();
  StepSeconds(1.1);
  EXPECT_EQ(CountEvents("game_over_ad_due"), 0);
  StepSeconds(0.15);
  EXPECT_EQ(CountEvents("game_over_ad_due"), 1);
  panel->SetActive(false);
  // The clock is stopped before the panel comes back, so the new wait stalls from its beginning.
  time().SetTimeScale(0.0f);
  panel->SetActive(true);
  StepSeconds(5.0);
  EXPECT_EQ(CountEvents("game_over_ad_due"), 1) << "the wait stalls at time scale 0";
}

// The failed panel names what ended the level: an empty tank (also when the
// clock ran out in the same frame), the clock, or else a barrier.
TEST_F(UIManagerTest, TheFailedPanelSaysWhyTheLevelFailed) {
  struct Case {
    bool emptyTank;
    float clock;
    const char* reason;
  };
  const Case cases[] = {
      {true, 30.0f, "Out of fuel"},
      {true, 0.0f, "Out of fuel"},
      {false, 0.0f, "Time up"},
      {false, 30.0f, "You hit a barrier"},
  };
  LoadGameplay();
  SkipCountdown();
  auto* panel = CreateGameObject("Failed");
  // The panel is inactive while the component is added, so its activation code first runs when
  // reasonText and hideBehind are already set.
  panel->SetActive(false);
  auto* failed = panel->AddComponent<GameOverUI>();
  failed->reasonText = Label<cs::Text>(activeScene(), "Reason", panel);
  auto* message = CreateGameObject("Message");
  failed->hideBehind = {message};
  for (const Case& c : cases) {
    // The cause is written before the panel is activated, since the reason is chosen at that
    // moment and no frame is stepped afterwards.
    gm->isFuelEmpty = c.emptyTank;
    gm->currentTime = c.clock;
    message->SetActive(true);
    panel->SetActive(true);
    EXPECT_EQ(TextOf(failed->reasonText), c.reason) << c.emptyTank << " " << c.clock;
    EXPECT_FALSE(message->activeSelf()) << "the message behind the panel is put away";
    // Switching the panel off makes the next SetActive(true) a real activation, which picks the
    // reason afresh.
    panel->SetActive(false);
  }
}

}  // namespace
}  // namespace curbside
