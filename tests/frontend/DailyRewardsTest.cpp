// The mission menu's rewards on the wall clock: the seven-day login gift,
// the free-cash countdown and the lucky-level award; each pays exactly once,
// also when the process is killed in the middle of a collection or a purchase.
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/Constants.h"
#include "core/GameIdentity.h"
#include "core/PrefKeys.h"
#include "frontend/CheckDailyBonuns.h"
#include "frontend/DailyBonusUiController.h"
#include "frontend/DateText.h"
#include "frontend/FreeCashPanel.h"
#include "frontend/GameStatePanel.h"
#include "frontend/MenuRun.h"
#include "frontend/MissionAutoplay.h"
#include "frontend/PolicyPopUp.h"
#include "frontend/UIController.h"
#include "frontend/VehicleSelection.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PrefStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/SceneRegistry.h"
#include "support/EngineFixture.h"

namespace curbside {
namespace {

namespace fs = std::filesystem;

constexpr double kHour = 3600.0;
constexpr double kDay = 24.0 * kHour;

// Unix seconds of a UTC date and time.
double At(int y, int mo, int d, int h, int mi = 0, int s = 0) {
  // Takes UTC fields only; a local offset is given to the clock separately. At(2026, 12, 25, 9,
  // 59) is 86340 seconds after 10:00 the day before, one minute short of a full day.
  return static_cast<double>(DateText::DaysFromCivil(y, mo, d) * 86400 + h * 3600 + mi * 60 + s);
}

// Runs the real mission menu scene over an in-memory store, with a wall clock that each test sets.
// A test first stores what an earlier run would have left, then calls OpenAt, then presses buttons
// through `gifts` and `hub`.
class DailyRewardsTest : public testing::EngineFixture {
 protected:
  DailyRewardsTest() : store_(cs::PrefStore::OpenInMemory()) {
    prefs().Install(store_.get());
    cs::AudioSystem::Install(engine);
    engine.events().SetRecording(true);
    MenuRun::Of(engine).policyPopUpEnablings = 0;
    SceneRegistry::RegisterAll(engine);
    // The agreement to the policy counts as given. A test that clears the store has to set it
    // again before opening the menu.
    prefs().SetFloat(prefkeys::kPolicyAgreed, 1.0f);
  }
  // The preferences hold a plain pointer to the store. store_ is destroyed right after this body
  // while the engine in the base class lives on, so the pointer has to go first.
  ~DailyRewardsTest() override { prefs().Install(nullptr); }

  // Opens the mission menu with the wall clock at `now` (local offset
  // `offset` seconds) and runs its first frames.
  void OpenAt(double now, int offset = 0) {
    // The clock is set before the scene loads, because the menu reads it in its first frames to
    // judge the login and the countdowns.
    engine.clock().Set(now, offset);
    engine.sceneManager().LoadScene("MissionMenu");
    engine.Step(kFrame);
    engine.Step(kFrame);
    // The gift panel is still hidden at this point, so the search has to include inactive objects.
    // Both pointers are fetched anew at each opening, since the load replaces the scene they
    // pointed into.
    gifts = engine.FindObjectOfType<DailyBonusUiController>(true);
    hub = engine.FindObjectOfType<UIController>();
  }
  // False for a missing panel as well as for a hidden one.
  bool PanelUp() const { return gifts && gifts->gameObject().activeSelf(); }
  // Days count from 1 and the buttons from 0, so day 3 is RewardImages[2]. OpenAt must have found
  // the panel first.
  bool Pressable(int day) const { return gifts->RewardImages[day - 1]->interactable; }
  // The first child of a day's button is the mark of a collected gift; the second holds the
  // amount.
  bool Marked(int day) const {
    return gifts->RewardImages[day - 1]->transform().GetChild(0)->gameObject().activeSelf();
  }
  // `nextIndex` is the 0-based place of the next gift: 3 means that days 1 to 3 are collected and
  // day 4 comes next.
  void StoreCollected(const std::string& when, int nextIndex) {
    prefs().SetInt(prefkeys::kHasLogin, 0);
    prefs().SetString(prefkeys::kLoginDayTime, when);
    prefs().SetInt(prefkeys::kCurrentGiftCollected, nextIndex);
  }
  // Needs the hub found by OpenAt. The pop-up is looked up after two frames, and the result is
  // null if none has appeared.
  FreeCashPanel* OpenFreeCash() {
    hub->FreeCashBtnClicked();
    engine.Step(kFrame);
    engine.Step(kFrame);
    return engine.FindObjectOfType<FreeCashPanel>();
  }
  // Moves the wall clock on by `seconds` (game frames do not count).
  void Later(double seconds) { engine.clock().Set(engine.clock().NowUnix() + seconds, 0); }

  std::unique_ptr<cs::PrefStore> store_;
  // Neither pointer owns its object; both belong to the scene opened last.
  DailyBonusUiController* gifts = nullptr;
  UIController* hub = nullptr;
};

// --- Daily gift ---------------------------------------------------------------

TEST_F(DailyRewardsTest, TheFirstStartOpensTheGiftPanelAfterOneSecondWithDayOne) {
  OpenAt(At(2026, 12, 24, 8));
  EXPECT_EQ(prefs().GetString(prefkeys::kLoginDayTime), "2026-12-24T08:00:00Z");
  // 0.9 s falls short of the one-second delay and the next 0.2 s pass it. The margins leave room
  // for the two frames that OpenAt has already run.
  StepSeconds(0.9);
  EXPECT_FALSE(PanelUp());
  StepSeconds(0.2);
  ASSERT_TRUE(PanelUp());
  EXPECT_TRUE(Pressable(1));
  for (int d = 2; d <= 7; ++d) EXPECT_FALSE(Pressable(d)) << d;
  EXPECT_EQ(gifts->RewardImages[0]
                ->transform()
                .GetChild(1)
                ->gameObject()
                .GetComponentInChildren<cs::Text>()
                ->text,
            "X100");
  gifts->RewardCollected_Day1();
  gifts->RewardCollected_Day1();  // its button is no longer pressable
  EXPECT_EQ(Constants::GetTotalCash(prefs()), 100);
  EXPECT_TRUE(Marked(1));
  // Index 1 points at day 2, the next gift.
  EXPECT_EQ(prefs().GetInt(prefkeys::kCurrentGiftCollected), 1);
  EXPECT_EQ(hub->totalCash->text, "100");
}

TEST_F(DailyRewardsTest, TheNextGiftComesTwentyFourHoursAfterTheLastNotOnTheCalendar) {
  struct Case {
    const char* name;
    std::string stored;  // the last collection
    double now;
    int offset;  // local offset now, seconds
    bool due;
  };
  // The rule compares UTC instants and needs 86400 seconds between them. 09:59 the next day is
  // 86340 seconds on and too early; 10:01 is 86460 and due. At an offset of 14 hours the local
  // clock reads 23:00, yet only 23 hours have passed.
  const Case cases[] = {
      {"09:59 the next day", "2026-12-24T10:00:00Z", At(2026, 12, 25, 9, 59), 0, false},
      {"10:01 the next day", "2026-12-24T10:00:00Z", At(2026, 12, 25, 10, 1), 0, true},
      {"days missed", "2026-12-20T10:00:00Z", At(2026, 12, 25, 9, 0), 0, true},
      // Summer time began overnight: the local clock reads an hour more, the
      // UTC instants 23 h 30 min apart.
      {"summer time change day", "2026-03-28T10:00:00Z", At(2026, 3, 29, 9, 30), 7200, false},
      {"another time zone", "2026-12-24T10:00:00Z", At(2026, 12, 25, 9, 0), 14 * 3600, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The marks and times of the case before must not reach this one; the agreement goes with them
    // and is stored again.
    prefs().DeleteAll();
    prefs().SetFloat(prefkeys::kPolicyAgreed, 1.0f);
    StoreCollected(c.stored, 3);
    OpenAt(c.now, c.offset);
    StepSeconds(1.2);
    EXPECT_EQ(PanelUp(), c.due);
    if (!c.due) continue;
    // Index 3 shows days 1 to 3 as marked and day 4 as the one to press. Missed days neither skip
    // a gift nor start the week again.
    for (int d = 1; d <= 3; ++d) EXPECT_TRUE(Marked(d)) << d;
    EXPECT_FALSE(Marked(4));
    EXPECT_TRUE(Pressable(4));
    EXPECT_FALSE(Pressable(3));
  }
}

TEST_F(DailyRewardsTest, DaySevenLeadsBackToDayOne) {
  // Index 6 is the last day of the week; collecting it brings the index back to 0.
  StoreCollected("2026-12-24T10:00:00Z", 6);
  OpenAt(At(2026, 12, 25, 11));
  StepSeconds(1.2);
  ASSERT_TRUE(Pressable(7));
  gifts->RewardCollected_Day7();
  EXPECT_EQ(Constants::GetTotalCash(prefs()), 1000);
  EXPECT_EQ(prefs().GetInt(prefkeys::kCurrentGiftCollected), 0);
  // Stepping frames moves the wall clock too, so day 7 was collected a little over a second after
  // 11:00:00. The extra second here completes the 24 hours.
  OpenAt(At(2026, 12, 26, 11, 0, 1));
  StepSeconds(1.2);
  ASSERT_TRUE(PanelUp());
  EXPECT_TRUE(Pressable(1));
  // The marks of the finished week are gone once the new one begins.
  for (int d = 1; d <= 7; ++d) EXPECT_FALSE(Marked(d)) << d;
}

TEST_F(DailyRewardsTest, AClockSetBackPaysNothingNowAndTheNextGiftADayLater) {
  // The stored collection lies a day ahead of the clock used below.
  StoreCollected("2026-12-26T10:00:00Z", 2);
  OpenAt(At(2026, 12, 25, 10));
  StepSeconds(1.2);
  EXPECT_FALSE(PanelUp());
  // The stored time is pulled back to the present and the place in the week is kept. Left at the
  // 26th, it would hold the next gift back until 10:00 on the 27th instead of 10:00 on the 26th.
  EXPECT_EQ(prefs().GetString(prefkeys::kLoginDayTime), "2026-12-25T10:00:00Z");
  EXPECT_EQ(prefs().GetInt(prefkeys::kCurrentGiftCollected), 2);
  OpenAt(At(2026, 12, 26, 9, 59));
  StepSeconds(1.2);
  EXPECT_FALSE(PanelUp());
  OpenAt(At(2026, 12, 26, 10, 1));
  StepSeconds(1.2);
  ASSERT_TRUE(PanelUp());
  EXPECT_TRUE(Pressable(3));
}

TEST_F(DailyRewardsTest, ALoginTimeThatDoesNotReadCountsAsAFirstStart) {
  // The form that reads is the one the menu writes itself, a UTC time ending in Z. Other date
  // layouts and a time with a numeric offset do not.
  for (const char* bad : {"24/12/2026 10:00:00", "Thursday, 24 December 2026 10:00", "",
                          "2026-12-24T10:00:00+01:00"}) {
    SCOPED_TRACE(bad);
    StoreCollected(bad, 4);
    OpenAt(At(2026, 12, 24, 12));
    EXPECT_EQ(prefs().GetString(prefkeys::kLoginDayTime), "2026-12-24T12:00:00Z");
    StepSeconds(1.2);
    ASSERT_TRUE(PanelUp());
    EXPECT_TRUE(Pressable(5)) << "the cycle goes on where it was";
  }
}

TEST_F(DailyRewardsTest, AGiftIndexOutsideTheWeekIsReadWithinIt) {
  // 12 is brought to the last index, 6, and so to day 7. Wrapping it round the week would give 12
  // - 7 = 5 and offer day 6.
  StoreCollected("2026-12-20T10:00:00Z", 12);
  OpenAt(At(2026, 12, 25, 10));
  StepSeconds(1.2);
  ASSERT_TRUE(PanelUp());
  EXPECT_TRUE(Pressable(7));
  gifts->RewardCollected_Day7();
  EXPECT_EQ(prefs().GetInt(prefkeys::kCurrentGiftCollected), 0);
}

// --- Free cash ----------------------------------------------------------------

TEST_F(DailyRewardsTest, FreeCashPaysAtOnceOnFirstUseThenCountsDownThirtyMinutes) {
  OpenAt(At(2026, 12, 24, 8));
  FreeCashPanel* cash = OpenFreeCash();
  ASSERT_NE(cash, nullptr);
  EXPECT_TRUE(cash->canCollectReward);
  EXPECT_EQ(cash->FreeCashTimeTxt->text, "Collect!\n100 Cash");
  // Comparing with the wallet before the presses shows that two presses pay 100 once.
  const int before = Constants::GetTotalCash(prefs());
  cash->CollectTimerReward();
  cash->CollectTimerReward();  // the second press shows the running countdown
  EXPECT_EQ(Constants::GetTotalCash(prefs()), before + 100);
  // After one frame slightly less than 1800 seconds are left, and the text drops the fraction: 29
  // minutes 59 seconds.
  engine.Step(kFrame);
  EXPECT_EQ(cash->FreeCashTimeTxt->text, "Collect In:\n00h 29m 59s");
  Later(1.0);
  engine.Step(kFrame);
  EXPECT_EQ(cash->FreeCashTimeTxt->text, "Collect In:\n00h 29m 58s");
  EXPECT_EQ(cash->TitleFor(FreeCashPanel::kNoTimerPanel),
            "Congratulations!\n You have earned 100 Cash\nCome back in: \n 30m 00s");
  // The title takes its waiting time and its currency from these fields when it is asked for: 600
  // seconds read as 10m 00s.
  cash->TimeInSecondsToRewardAfter = 600.0f;
  cash->RewardType = FreeCashPanel::rewards::Gold;
  EXPECT_EQ(cash->TitleFor(FreeCashPanel::kNoTimerPanel),
            "Congratulations!\n You have earned 100 Gold\nCome back in: \n 10m 00s");
  // Hours run on past a day: 90061 seconds are 25 hours, 1 minute and 1 second.
  EXPECT_EQ(FreeCashPanel::FormatCountdown(25 * kHour + 61), "25h 01m 01s");
  // Parts of a second are cut, not rounded: 1799.9 counts as 1799, which is 29 * 60 + 59.
  EXPECT_EQ(FreeCashPanel::FormatCountdown(1799.9), "00h 29m 59s");
}

TEST_F(DailyRewardsTest, TheCountdownGoesOnWhileThePopUpIsClosed) {
  OpenAt(At(2026, 12, 24, 8));
  FreeCashPanel* cash = OpenFreeCash();
  cash->CollectTimerReward();
  // 1200 of the 1800 seconds pass while the pop-up is open, leaving 600.
  Later(1200.0);
  engine.Step(kFrame);
  EXPECT_NEAR(cash->rewardTime, 600.0f, 0.1f);
  cash->ClosePanel(FreeCashPanel::kMainPanel);
  engine.Step(kFrame);
  // These 200 seconds pass with the pop-up closed and still count: 600 - 200 = 400.
  Later(200.0);
  cash = OpenFreeCash();
  EXPECT_FALSE(cash->canCollectReward);
  EXPECT_NEAR(cash->rewardTime, 400.0f, 0.1f);
  cash->ClosePanel(FreeCashPanel::kMainPanel);
  engine.Step(kFrame);
  // 700 seconds are more than the 400 left, so the reward waits at the next opening.
  Later(700.0);
  cash = OpenFreeCash();
  EXPECT_TRUE(cash->canCollectReward);
  EXPECT_EQ(cash->FreeCashTimeTxt->text, "Collect!\n100 Cash");
}

TEST_F(DailyRewardsTest, WhileOpenTheCountdownFollowsTheWallClockNotGameTime) {
  OpenAt(At(2026, 12, 24, 8));
  FreeCashPanel* cash = OpenFreeCash();
  cash->CollectTimerReward();
  // A time scale of 0 stops game time, as a pause would, while the wall clock goes on with the
  // steps: 60 seconds bring 1800 down to 1740.
  engine.time().SetTimeScale(0.0f);
  StepSeconds(60.0);
  EXPECT_NEAR(cash->rewardTime, 1740.0f, 0.1f);
  Later(1740.0);
  engine.Step(kFrame);
  EXPECT_TRUE(cash->canCollectReward);
}

TEST_F(DailyRewardsTest, APopUpThatGoesAwayWithoutClosingDoesNotPayAgain) {
  OpenAt(At(2026, 12, 24, 8));
  OpenFreeCash()->CollectTimerReward();
  EXPECT_EQ(Constants::GetTotalCash(prefs()), 100);
  // A scene change takes the pop-up away without its close.
  OpenAt(At(2026, 12, 24, 8, 5));
  // Five minutes have passed since the collection, so 1800 - 300 = 1500 seconds are left. That
  // works only if the collection itself stores the countdown, because the close was skipped.
  FreeCashPanel* cash = OpenFreeCash();
  EXPECT_FALSE(cash->canCollectReward);
  EXPECT_NEAR(cash->rewardTime, 1500.0f, 1.0f);
  cash->CollectTimerReward();
  EXPECT_EQ(Constants::GetTotalCash(prefs()), 100);
}

TEST_F(DailyRewardsTest, StoredCountdownsOutsideTheirBoundsAreBroughtBack) {
  // One stored countdown, the time it was stored with, and what the pop-up should make of both at
  // `now`.
  struct Case {
    const char* name;
    float storedLeft;
    std::string lastTime;
    double now;
    float wantLeft;  // 0: collectable
  };
  const double t = At(2026, 12, 24, 8);
  // A clock set back counts as no time passed, so 600 stays 600 and does not grow to 4200. 90000
  // is cut to the period of 1800. With an unreadable time the stored 300 stands although a day has
  // gone by. 301 seconds passed against 300 left give 0.
  const Case cases[] = {
      {"the clock went back an hour", 600.0f, DateText::FormatTicks(t + kHour), t, 600.0f},
      {"more left than the period", 90000.0f, DateText::FormatTicks(t), t, 1800.0f},
      {"a time that does not read", 300.0f, "12/24/2026 08:00", t + kDay, 300.0f},
      {"run out", 300.0f, DateText::FormatTicks(t - 301.0), t, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both keys are written in each case, so nothing of the previous countdown is left.
    prefs().SetFloat(prefkeys::kRewardTimer, c.storedLeft);
    prefs().SetString(prefkeys::kLastGameTime, c.lastTime);
    OpenAt(c.now);
    FreeCashPanel* cash = OpenFreeCash();
    EXPECT_EQ(cash->canCollectReward, c.wantLeft == 0.0f);
    EXPECT_NEAR(cash->rewardTime, c.wantLeft, 0.1f);
  }
}

TEST_F(DailyRewardsTest, ATitleTypedAgainNeverGarblesTheFirst) {
  OpenAt(At(2026, 12, 24, 8));
  FreeCashPanel* cash = OpenFreeCash();
  StepFrames(3);
  // The title is still being typed after a few frames. Opening the panel again has to drop that
  // typing, or letters of two runs would mix in one text.
  cash->OpenPanel(FreeCashPanel::kMainPanel);
  StepFrames(2);
  cash->OpenPanel(FreeCashPanel::kMainPanel);
  // Long enough for the last typing to reach its end.
  StepSeconds(2.0);
  EXPECT_EQ(cash->Panels[0].TitleMsg->text, "Free Cash");
  // An unknown name clears the pending message and leaves the open panel as it is.
  cash->OpenPanel("NoSuchPanel");
  EXPECT_EQ(cash->tempMsg, "");
  EXPECT_TRUE(cash->Panels[0].panel->activeSelf()) << "the main panel stays";
  for (std::size_t i = 1; i < cash->Panels.size(); ++i)
    EXPECT_FALSE(cash->Panels[i].panel->activeSelf());
}

// --- Lucky levels ---------------------------------------------------------------

TEST_F(DailyRewardsTest, LuckyAwardsAreOneOfThreeWithEqualChanceAndTheSpriteFollows) {
  OpenAt(At(2026, 12, 24, 8));
  auto* lucky = engine.FindObjectOfType<GameStatePanel>(true);
  ASSERT_NE(lucky, nullptr);
  // The draw has to cover the three awards whatever the number of sprites. A draw over the sprite
  // list would reach past kAwards with four or five of them.
  for (std::size_t sprites : {3u, 4u, 5u}) {
    SCOPED_TRACE(sprites);
    lucky->ref_inventorySprites.resize(sprites);
    for (std::size_t i = 0; i < sprites; ++i)
      lucky->ref_inventorySprites[i] =
          cs::Sprite::FromWholeImage("Award" + std::to_string(i), 4, 4);
    std::map<int, int> seen;
    for (int i = 0; i < 3000; ++i) {
      // A claimed level pays nothing, so the claim is deleted and the index set back before each
      // draw.
      prefs().DeleteKey(prefkeys::LuckyLevelStatusKey(0));
      lucky->luckyIndex = 0;
      const int award = lucky->showRewardPOP();
      ++seen[award];
      // luckyNo counts from 1 and both lists from 0: number 1 goes with the first sprite and the
      // first award.
      EXPECT_EQ(lucky->ref_inventory->sprite, lucky->ref_inventorySprites[lucky->luckyNo - 1]);
      EXPECT_EQ(award, GameStatePanel::kAwards[lucky->luckyNo - 1]);
    }
    EXPECT_EQ(seen.size(), 3u);
    // 3000 draws over three awards expect 1000 each, with a standard deviation of about 26. A band
    // of 120 is more than four deviations wide, so chance alone hardly ever fails it.
    for (int award : GameStatePanel::kAwards) EXPECT_NEAR(seen[award], 1000, 120) << award;
  }
}

TEST_F(DailyRewardsTest, ALuckyLevelPaysOnceAndTheLastKeepsItsPlace) {
  OpenAt(At(2026, 12, 24, 8));
  auto* lucky = engine.FindObjectOfType<GameStatePanel>(true);
  // Coming from level 4, the panel points ahead to level 6, the lucky level at index 1.
  MenuRun::Of(engine).selectedLevel = 4;
  lucky->isLevelClearState = true;
  lucky->setLuckyLevelStatus();
  EXPECT_EQ(lucky->currentLuckyLevel, 6);
  EXPECT_EQ(lucky->ref_BonusText->text, "on Level: 6");
  EXPECT_FALSE(lucky->ref_Bonus_btn->interactable) << "level 4 is not the lucky one";
  MenuRun::Of(engine).selectedLevel = 6;
  lucky->setLuckyLevelStatus();
  EXPECT_TRUE(lucky->ref_Bonus_btn->interactable);
  EXPECT_FALSE(lucky->ref_Locker->enabled());
  const int paid = lucky->showRewardPOP();
  EXPECT_GT(paid, 0);
  EXPECT_EQ(lucky->showRewardPOP(), 0) << "claimed already";
  EXPECT_EQ(Constants::GetTotalCash(prefs()), paid);
  // Closing the congratulations moves on to the next lucky level, index 2, which is level 9.
  lucky->disableCongratsPanel();
  EXPECT_EQ(lucky->luckyIndex, 2);
  EXPECT_EQ(lucky->ref_BonusText->text, "On Level: 9");
  // Index 2 is the last one; closing after its award stays there instead of stepping to 3.
  lucky->luckyIndex = 2;
  lucky->showRewardPOP();
  lucky->disableCongratsPanel();
  EXPECT_EQ(lucky->luckyIndex, 2);
  EXPECT_EQ(lucky->ref_BonusText->text, "On Level: 9");
}

// --- Missing pieces -------------------------------------------------------------

TEST_F(DailyRewardsTest, MissingPiecesNeverCrash) {
  // OpenAt would load the full mission menu, so the clock is set by hand for the bare scene
  // registered below.
  engine.clock().Set(At(2026, 12, 24, 8), 0);
  engine.sceneManager().Register("Bare", 20, [](cs::Scene& s) {
    // A gift check and a panel of three days with two amounts, no hub.
    auto* panel = s.CreateGameObject("Gifts");
    auto* days = panel->AddComponent<DailyBonusUiController>();
    // Day 3 gets a button but no amount, and days 4 to 7 get neither. The buttons have no children
    // for a mark or a label.
    for (int d = 0; d < 3; ++d) {
      auto* day = s.CreateGameObject("Day" + std::to_string(d), &panel->transform());
      days->RewardImages.emplace_back(day->AddComponent<cs::Button>());
    }
    days->RewardAmount = {50, 60};
    // The panel starts hidden, so the gift check has to be what opens it.
    panel->SetActive(false);
    s.CreateGameObject("Check")->AddComponent<CheckDailyBonuns>()->DailyBonus = panel;
    // A lucky panel with no lucky levels and nothing to show.
    s.CreateGameObject("Lucky")->AddComponent<GameStatePanel>();
  });
  engine.sceneManager().LoadScene("Bare");
  engine.Step(kFrame);
  StepSeconds(1.2);
  // Searched without inactive objects: it is found because the check has switched the panel on by
  // now.
  gifts = engine.FindObjectOfType<DailyBonusUiController>();
  ASSERT_NE(gifts, nullptr);
  gifts->RewardCollected_Day1();
  EXPECT_EQ(Constants::GetTotalCash(prefs()), 50);
  gifts->RewardCollected_Day3();  // no amount for day 3: nothing, and it is not pressable
  gifts->RewardCollected_Day7();  // no button for day 7
  // Day 9 lies outside the week as well as outside both lists.
  gifts->ShowCoins_Effect_And_Sound(9);
  gifts->ClosePress();
  auto* lucky = engine.FindObjectOfType<GameStatePanel>();
  // With no lucky levels there is nothing to unlock, claim or move on to; each call has to return
  // quietly and the award is 0.
  lucky->setLuckyLevelStatus();
  lucky->updateBonusStatus();
  lucky->bonusClick();
  EXPECT_EQ(lucky->showRewardPOP(), 0);
  lucky->disableCongratsPanel();
  engine.Step(kFrame);
  // Of all these calls the first alone paid.
  EXPECT_EQ(Constants::GetTotalCash(prefs()), 50);
}

// --- Killed in the middle of a collection -----------------------------------------

class TempDir {
 public:
  TempDir() {
    // mkdtemp writes the final name over the X characters, so it needs a string of its own that it
    // can change.
    std::string pattern = (fs::temp_directory_path() / "curbside-gift-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    // With an error code, remove_all reports a failure to delete without throwing, which a
    // destructor must not do.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// In a child process: opens the store file, opens the mission menu at `now`,
// runs `ready` frames, then kills itself right after the `killAt`-th store
// write of `collect`. True when it was killed; false when `collect` made
// fewer writes and the child ended by itself.
bool KilledAtWrite(const fs::path& storePath, double now, int killAt,
                   const std::function<void(cs::Engine&)>& collect) {
  // Both processes go on from here. The child builds its own store and engine, so the kill takes
  // away everything but the file.
  const pid_t child = fork();
  if (child == -1) return false;
  if (child == 0) {
    // No gtest assertions here: the child reports only through its end.
    cs::LogTail quiet;
    quiet.SetEcho(false);
    auto store = cs::PrefStore::Open(storePath);
    // A store held in memory would leave the parent nothing to read, so the child gives up with an
    // exit code, which the parent sees as not killed.
    if (store->IsInMemory()) _exit(2);
    // The fixed seed gives each child the same start for its random draws.
    cs::Engine engine(cs::EngineConfig{.headless = true,
                                       .seed = 7,
                                       .identity = GameIdentity::Get(),
                                       .webBase = curbside::testing::kNoWebOrigin});
    engine.logTail().SetEcho(false);
    cs::PlayerPrefs::Of(engine).Install(store.get());
    cs::AudioSystem::Install(engine);
    SceneRegistry::RegisterAll(engine);
    engine.clock().Set(now, 0);
    engine.sceneManager().LoadScene("MissionMenu");
    // 80 frames are about 1.3 seconds, past the one-second delay after which the gift panel opens.
    for (int i = 0; i < 80; ++i) engine.Step(1.0 / 60.0);
    int writes = 0;
    // The hook is set after the menu has settled, so writes made while opening are not counted:
    // `killAt` 1 is the first write of `collect`.
    store->afterWrite = [&](std::string_view) {
      // SIGKILL cannot be caught, so no destructor or later write runs and the file stays as this
      // write left it.
      if (++writes == killAt) raise(SIGKILL);
    };
    collect(engine);
    // _exit skips the exit handlers and stream buffers that the child inherited from the test
    // program.
    _exit(0);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child) return false;
  // The signal number has a meaning only if a signal ended the child, so that is asked first.
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// Each purchase and reward of the mission menu, killed after each of its
// writes in turn, then tried once more after a restart (as a player would):
// the cash and what it pays for are always both in the store or both out,
// and after the retry each is paid exactly once.
TEST(RewardKillTest, AKillAfterAnyWriteOfAPurchaseOrRewardPaysItExactlyOnce) {
  struct Case {
    const char* name;
    int startCash;
    // `prepare` runs in the parent and adds to the common starting keys; `act` runs in the child
    // with the menu open.
    std::function<void(cs::PrefStore&)> prepare;
    std::function<void(cs::Engine&)> act;
    // True once the store records the purchase or the collection.
    std::function<bool(cs::PrefStore&)> recorded;
    // True for a wallet that holds the start cash changed exactly once.
    std::function<bool(int cash)> changedOnce;
  };
  const double t = At(2026, 12, 24, 10);
  // The key constants are string views, while the store's calls here are given strings.
  auto key = [](std::string_view k) { return std::string(k); };
  // Index 0 fixes which lucky level is claimed, so the check below knows which status key to read.
  auto lucky = [](cs::Engine& e) {
    if (auto* panel = e.FindObjectOfType<GameStatePanel>(true)) {
      panel->luckyIndex = 0;
      panel->showRewardPOP();
    }
  };
  const Case cases[] = {
      {"the daily gift (day 3)", 0,
       [&](cs::PrefStore& s) {
         s.SetInt(key(prefkeys::kHasLogin), 0);
         // The last collection lies a day and a minute back, so the gift is due; index 2 makes it
         // day 3.
         s.SetString(key(prefkeys::kLoginDayTime), DateText::FormatIso(t - kDay - 60));
         s.SetInt(key(prefkeys::kCurrentGiftCollected), 2);
       },
       [](cs::Engine& e) {
         // Finds the panel only while it is shown. On a retry after a gift that was already
         // recorded it stays hidden, and nothing is pressed.
         if (auto* g = e.FindObjectOfType<DailyBonusUiController>()) g->RewardCollected_Day3();
       },
       [&](cs::PrefStore& s) { return s.GetInt(key(prefkeys::kCurrentGiftCollected)) == 3; },
       [](int cash) { return cash == 300; }},
      {"free cash", 0, [](cs::PrefStore&) {},
       [](cs::Engine& e) {
         if (auto* hub = e.FindObjectOfType<UIController>()) hub->FreeCashBtnClicked();
         e.Step(1.0 / 60.0);
         e.Step(1.0 / 60.0);
         if (auto* cash = e.FindObjectOfType<FreeCashPanel>()) cash->CollectTimerReward();
       },
       [&](cs::PrefStore& s) {
         // The countdown starts again at the collection, not two hours ago.
         return s.GetString(key(prefkeys::kLastGameTime)) != DateText::FormatTicks(t - 2 * kHour);
       },
       [](int cash) { return cash == 100; }},
      {"a lucky award", 0, [](cs::PrefStore&) {}, lucky,
       [&](cs::PrefStore& s) { return s.GetInt(prefkeys::LuckyLevelStatusKey(0)) == 1; },
       [](int cash) { return cash == 100 || cash == 150 || cash == 200; }},
      {"a vehicle (price 6)", 50, [](cs::PrefStore&) {},
       [](cs::Engine& e) {
         // 50 - 6 = 44. A second charge on the retry would leave 38 and fail the check.
         if (auto* v = e.FindObjectOfType<VehicleSelection>(true)) v->PurchaseVehicle(1);
       },
       [&](cs::PrefStore& s) { return s.GetInt(prefkeys::MissionVehicleKey(1)) == 1; },
       [](int cash) { return cash == 44; }},
      {"a colour (price 20)", 50, [](cs::PrefStore&) {},
       [](cs::Engine& e) {
         // 50 - 20 = 30; charged twice, the wallet would show 10.
         if (auto* v = e.FindObjectOfType<VehicleSelection>(true)) v->PurchaseColor(2);
       },
       [&](cs::PrefStore& s) { return s.GetInt(prefkeys::ColorKey(2)) == 1; },
       [](int cash) { return cash == 30; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool completed = false;
    int kills = 0;
    // The kill moves one write further each round until the action finishes before it is reached,
    // so each write of the action is the last one once.
    for (int killAt = 1; killAt < 20 && !completed; ++killAt) {
      SCOPED_TRACE(killAt);
      // Each kill point starts from a new file, with no trace of the round before.
      TempDir dir;
      const fs::path path = dir.path() / "prefs.db";
      {
        // The inner block closes this store before the child opens the same file.
        auto store = cs::PrefStore::Open(path);
        store->SetFloat(key(prefkeys::kPolicyAgreed), 1.0f);
        store->SetInt(key(prefkeys::kTotalCash), c.startCash);
        // Free cash once used: its countdown ran out an hour ago.
        store->SetFloat(key(prefkeys::kRewardTimer), 1800.0f);
        // Two hours back with a countdown of 30 minutes leaves the free cash ready to collect.
        store->SetString(key(prefkeys::kLastGameTime), DateText::FormatTicks(t - 2 * kHour));
        c.prepare(*store);
      }
      completed = !KilledAtWrite(path, t, killAt, c.act);
      kills += completed ? 0 : 1;
      auto store = cs::PrefStore::Open(path);
      const int cashAfterKill = store->GetInt(key(prefkeys::kTotalCash));
      // The heart of the test: the record and the wallet must agree at the moment of the kill,
      // either both changed or both as they were.
      if (c.recorded(*store))
        EXPECT_TRUE(c.changedOnce(cashAfterKill))
            << "recorded, and the wallet shows " << cashAfterKill;
      else
        EXPECT_EQ(cashAfterKill, c.startCash) << "not recorded, so the wallet is untouched";
      // Restart a minute later and try again whatever is offered.
      KilledAtWrite(path, t + 60, 1000, c.act);
      // The retry's limit of 1000 lies far above the writes of one action, so the second child
      // runs to its end. The file is opened again to read what it left.
      store = cs::PrefStore::Open(path);
      const int cash = store->GetInt(key(prefkeys::kTotalCash));
      // If the first try was recorded, the retry must change nothing; if it was lost, the retry
      // must complete it. Both ways lead to the same wallet.
      EXPECT_TRUE(c.recorded(*store)) << "never lost";
      EXPECT_TRUE(c.changedOnce(cash)) << "paid exactly once; the wallet shows " << cash;
      // Whatever the kill interrupted, the gift index still names one of the seven days.
      const int index = store->GetInt(key(prefkeys::kCurrentGiftCollected));
      EXPECT_GE(index, 0);
      EXPECT_LE(index, 6);
    }
    EXPECT_TRUE(completed) << "the action makes fewer than 20 writes";
    // Two kills at least show that the loop really interrupted the action, and not only let it
    // finish.
    EXPECT_GE(kills, 2) << "the record and the cash are separate keys of one write";
  }
}

}  // namespace
}  // namespace curbside
