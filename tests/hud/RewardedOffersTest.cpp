// The gameplay scene's three rewarded offers: respawn after a failure with
// its real-time countdown, double cash and skip level.
#include <gtest/gtest.h>

#include "core/Constants.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/engine/GameEvents.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/storage/PlayerPrefs.h"
#include "services/AdsManager.h"
#include "support/GameplayFixture.h"

namespace curbside {
namespace {

using Rewarded = cs::SimulatedAdNetwork::Settings::Rewarded;

// Plays rewarded-video offers through the real HUD and a simulated ad network. A test presses an
// offer through ui, the network plays or withholds the video, and the result reaches the listeners
// on the ad manager's OnRewardedVideoCallBack, which change the level, the saved prefs or the
// scene. StartWithAds puts the network and the manager in place before it loads the gameplay
// scene, so saved prefs and rewardOrder have to be set before that call. Fail then opens the
// respawn offer that several tests begin from.
class RewardedOffersTest : public testing::GameplayFixture {
 protected:
  // Ads fill half a second after a request; a rewarded video lasts 2 s.
  void StartWithAds(Rewarded outcome = Rewarded::Complete) {
    cs::SimulatedAdNetwork::Settings s;
    s.latencySeconds = 0.5f;
    s.rewardedSeconds = 2.0f;
    s.interstitialSeconds = 1.0f;
    s.rewarded = outcome;
    s.rewardOrder = rewardOrder;
    net = &cs::SimulatedAdNetwork::Install(engine, s);
    ads = AdsManager::CreateIn(activeScene());
    LoadGameplay();
    SkipCountdown();  // longer than the ad manager's request sequence
    // Only Never leaves the manager without a video; one that will be closed early still loads and
    // counts as ready.
    ASSERT_EQ(ads->HasRewardedVideo(), outcome != Rewarded::Never);
  }
  // A hurdle: the failed panel opens 2.5 s later and the offer begins.
  void Fail() {
    gm->StartCoroutine(gm->LevelFail());
    // Runs 0.1 s past the panel's opening, so a little of the offer is already used up when a test
    // goes on from here.
    StepSeconds(2.6);
    ASSERT_TRUE(ui->isWatchVideoSituation);
  }
  int Placements(const std::string& name) const {
    int n = 0;
    // Walks everything recorded since the test began, so counts add up over scene loads. The type
    // is tested first because only ad_placement events are asked for a placement.
    for (auto& e : events().recorded())
      if (e.type == "ad_placement" && std::get<std::string>(*e.Get("placement")) == name) ++n;
    return n;
  }
  // True only when all three buttons can be pressed; a false result doesn't tell which one is off.
  bool LevelFailButtonsUsable() const {
    return ui->homeBtn->interactable && ui->replayBtn->interactable &&
           ui->levelOverWatchVideoBtn->interactable;
  }

  cs::SimulatedAdNetwork::Settings::Order rewardOrder =
      cs::SimulatedAdNetwork::Settings::Order::RewardFirst;
  cs::SimulatedAdNetwork* net = nullptr;
  AdsManager* ads = nullptr;
};

TEST_F(RewardedOffersTest, RespawnOfferCountsFifteenRealSecondsAtTimeScaleZeroThenExpires) {
  StartWithAds(Rewarded::Never);
  Fail();
  EXPECT_EQ(time().timeScale(), 0.0f);
  EXPECT_FALSE(LevelFailButtonsUsable());
  EXPECT_TRUE(ui->watchVideoBtn->gameObject().activeSelf());
  // With about 0.1 s gone in Fail, this leaves roughly 0.4 s of the 15. The label still reads 1.0,
  // so it shows the second in progress and not the exact remainder.
  StepSeconds(14.5);
  EXPECT_TRUE(ui->isWatchVideoSituation);
  EXPECT_EQ(TextOf(ui->watchVideoTimer), "1.0");
  EXPECT_EQ(Placements("OnGameFail"), 0);
  // Takes the offer to about 15.2 s, just past its end.
  StepSeconds(0.6);
  EXPECT_FALSE(ui->isWatchVideoSituation);
  EXPECT_FALSE(ui->watchVideoBtn->gameObject().activeSelf());
  EXPECT_TRUE(LevelFailButtonsUsable());
  StepSeconds(10.0);
  EXPECT_EQ(Placements("OnGameFail"), 1) << "the game-over interstitial is asked once";
}

// With nothing to play, the press must neither stop the offer nor leave a listener behind that a
// later result could reach.
TEST_F(RewardedOffersTest, RespawnButtonWithoutAReadyVideoLeavesTheCountdownRunning) {
  StartWithAds(Rewarded::Never);
  Fail();
  ui->OnRespawn();
  EXPECT_TRUE(ui->isWatchVideoSituation);
  EXPECT_TRUE(ads->OnRewardedVideoCallBack.Empty());
}

TEST_F(RewardedOffersTest, WatchedRespawnPutsTheCarBackWithThirtySecondsAndAFiveSecondOffer) {
  StartWithAds();
  Fail();
  const float timeLeft = gm->currentTime;
  ui->OnRespawn();
  EXPECT_FALSE(ui->isWatchVideoSituation) << "the countdown stops while the video plays";
  // Read while the video plays, because the grant resets this field to 5 for the next failure.
  const float shownAt = ui->timeToWatchVideo;
  StepSeconds(2.1);
  EXPECT_FALSE(gm->isGameOver);
  // The tolerance covers the moment of play after the video closes: with 40 s left, the clock
  // would read a little under 70.
  EXPECT_NEAR(gm->currentTime, timeLeft + 30.0f, 0.2f);
  EXPECT_EQ(time().timeScale(), 1.0f);
  EXPECT_TRUE(ui->BtnsPanel->activeSelf());
  EXPECT_FALSE(ui->gameOverPanel->activeSelf());
  EXPECT_FLOAT_EQ(ui->timeToWatchVideo, 5.0f);
  EXPECT_LT(shownAt, 15.0f);
  EXPECT_EQ(CountEvents("reward"), 1);
  EXPECT_TRUE(ads->OnRewardedVideoCallBack.Empty());

  ads->HasRewardedVideo();  // the next video loads
  StepSeconds(1.0);
  Fail();
  StepSeconds(4.9);
  EXPECT_TRUE(ui->isWatchVideoSituation);
  // Together with Fail's 0.1 s this makes about 5.2 s, just past the shortened offer.
  StepSeconds(0.2);
  EXPECT_FALSE(ui->isWatchVideoSituation) << "after a respawn the offer lasts 5 s";
  EXPECT_TRUE(LevelFailButtonsUsable());
}

// An SDK may report the reward before or after the video's close; the
// simulated network does either (the close first, then the reward a frame
// later). The respawn is granted once either way.
class RespawnNoticeOrderTest
    : public RewardedOffersTest,
      public ::testing::WithParamInterface<cs::SimulatedAdNetwork::Settings::Order> {};

TEST_P(RespawnNoticeOrderTest, AWatchedRespawnVideoIsGrantedOnceWhicheverNoticeComesFirst) {
  rewardOrder = GetParam();
  const bool closeFirst = rewardOrder == cs::SimulatedAdNetwork::Settings::Order::CloseFirst;
  StartWithAds();
  Fail();
  const float timeLeft = gm->currentTime;
  ui->OnRespawn();
  StepSeconds(2.1);
  EXPECT_FALSE(gm->isGameOver);
  EXPECT_NEAR(gm->currentTime, timeLeft + 30.0f, 0.2f);
  EXPECT_FALSE(ui->gameOverPanel->activeSelf());
  EXPECT_TRUE(ui->BtnsPanel->activeSelf());
  EXPECT_FALSE(ui->isWatchVideoSituation);
  // When the close comes first it looks like a video given up, so the countdown resumes for a
  // frame until the reward ends it. With the reward first there is nothing to resume.
  EXPECT_EQ(CountEvents("respawn_offer_resumed"), closeFirst ? 1 : 0)
      << "after the close the countdown went on until the reward came";
  EXPECT_EQ(CountEvents("reward"), 1);
  EXPECT_EQ(CountEvents("continue"), 1);
  EXPECT_TRUE(ads->OnRewardedVideoCallBack.Empty());
  // Longer than the 5 s a new offer would last, so a countdown left running by mistake would have
  // time to show itself.
  StepSeconds(6.0);
  EXPECT_EQ(CountEvents("continue"), 1) << "granted once";
  EXPECT_FALSE(gm->isGameOver);
}

INSTANTIATE_TEST_SUITE_P(Orders, RespawnNoticeOrderTest,
                         ::testing::Values(cs::SimulatedAdNetwork::Settings::Order::RewardFirst,
                                           cs::SimulatedAdNetwork::Settings::Order::CloseFirst));

TEST_F(RewardedOffersTest, RespawnVideoClosedEarlyResumesTheCountdownToItsEnd) {
  StartWithAds(Rewarded::Close);
  Fail();
  StepSeconds(3.0);
  ui->OnRespawn();
  const float left = ui->timeToWatchVideo;
  // The video closes after 1 s, so the countdown has run for the other 0.5 s: from about 11.9 down
  // to 11.4.
  StepSeconds(1.5);  // closed half way through its 2 s
  EXPECT_TRUE(ui->isWatchVideoSituation) << "the countdown goes on";
  EXPECT_NEAR(ui->timeToWatchVideo, left - 0.5f, 0.05f) << "from where it stopped";
  EXPECT_TRUE(gm->isGameOver);
  // Steps the whole remainder from before the video, about 0.5 s more than is still left, so the
  // offer surely expires.
  StepSeconds(left);
  EXPECT_TRUE(LevelFailButtonsUsable());
  EXPECT_EQ(Placements("OnGameFail"), 1);
}

// Goes through a closed video, a reload and a watched one. The prize of 300 may be added just once
// more; paying on both notices would give 900.
TEST_F(RewardedOffersTest, DoubleCashPaysThePrizeOnceMoreAndDisablesItsButton) {
  StartWithAds(Rewarded::Close);
  gm->coinsToReward = 300;
  ui->RewardUserOnLevelComplete();
  ASSERT_EQ(Constants::GetTotalCash(prefs()), 300);
  ui->WatchVideo();
  StepSeconds(1.5);  // closed early: nothing
  EXPECT_EQ(Constants::GetTotalCash(prefs()), 300);
  // Changes the outcome on the running network, so the next video is watched to its end.
  net->settings().rewarded = Rewarded::Complete;
  ui->WatchVideo();  // starts the reload
  // Outlasts the 0.5 s load, so the next press finds a video ready.
  StepSeconds(0.6);
  ui->WatchVideo();
  StepSeconds(2.1);
  // The first, closed video left a stale attachment, so the result comes
  // twice; the listener was registered once and takes itself off.
  EXPECT_EQ(Constants::GetTotalCash(prefs()), 600);
  EXPECT_EQ(TextOf(ui->coinsEarned), "600");
  EXPECT_FALSE(ui->doubleRewardBtn->interactable);
  EXPECT_TRUE(ads->OnRewardedVideoCallBack.Empty());
}

struct SkipCase {
  int level;
  int currentLevelAfter;
  int selectedLevelAfter;
  const char* sceneAfter;
  // Also tells whether the skip led to another level: 1 when the next one is loaded, 0 when the
  // menu is.
  int nextPlacements;
};

class SkipLevelTest : public RewardedOffersTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(SkipLevelTest, WatchedSkipLevelVideoUnlocksAndMovesOn) {
  const SkipCase c = GetParam();
  // Both prefs are written before the scene loads, so that the level starts from them.
  prefs().SetInt("SelectedLevel", c.level);
  prefs().SetInt("CurrentLevel", c.level);
  StartWithAds();
  ui->PauseGame();
  StepSeconds(1.1);  // the pause interstitial closes first
  ui->ShowRewardedVideo(false);
  StepSeconds(2.1);
  EXPECT_EQ(prefs().GetInt("CurrentLevel"), c.currentLevelAfter);
  EXPECT_EQ(prefs().GetInt("SelectedLevel"), c.selectedLevelAfter);
  EXPECT_EQ(activeScene().name(), c.sceneAfter);
  EXPECT_EQ(Placements("OnNextButton"), c.nextPlacements);
  EXPECT_TRUE(ads->OnRewardedVideoCallBack.Empty()) << "no listener outlives its scene";
  if (c.nextPlacements == 1) {
    // Looks the manager up anew, since the skip has loaded another scene since StartWithAds.
    ASSERT_TRUE(GameManager::instance(engine));
    EXPECT_EQ(GameManager::instance(engine)->levelNo, c.selectedLevelAfter);
  }
}

// Skipping level 4 unlocks and selects 5 and plays it. Skipping 9 unlocks 10, but the selection
// stays at 9 and the main menu opens.
INSTANTIATE_TEST_SUITE_P(Levels, SkipLevelTest,
                         ::testing::Values(SkipCase{4, 5, 5, "GamePlay", 1},
                                           SkipCase{9, 10, 9, "MainMenu", 0}));

// The endless mode has no level to skip to: its skip buttons are hidden,
// the expiring respawn offer leaves them off, and a press asks for nothing.
TEST_F(RewardedOffersTest, TheEndlessModeOffersNoSkipLevelEvenAfterTheRespawnOfferExpires) {
  prefs().SetInt("Mode", 2);
  StartWithAds();
  EXPECT_FALSE(ui->levelOverWatchVideoBtn->gameObject().activeSelf());
  EXPECT_FALSE(ui->pauseWatchVideoBtn->gameObject().activeSelf());
  Fail();
  StepSeconds(15.2);
  ASSERT_FALSE(ui->isWatchVideoSituation) << "the offer has expired";
  EXPECT_TRUE(ui->homeBtn->interactable);
  EXPECT_TRUE(ui->replayBtn->interactable);
  // Expiry turns only home and replay back on here, so the buttons are checked one by one and not
  // through LevelFailButtonsUsable.
  EXPECT_FALSE(ui->levelOverWatchVideoBtn->interactable);
  ui->ShowRewardedVideo(false);  // what a press of the skip button would do
  // Long enough for a 2 s video to finish and pay out, had one been started.
  StepSeconds(2.5);
  EXPECT_EQ(CountEvents("rewarded_video"), 0);
  EXPECT_EQ(CountEvents("scene_loaded"), 1) << "the endless run is not reloaded";
  EXPECT_EQ(prefs().GetInt("SelectedLevel", 1), 1);
  EXPECT_EQ(prefs().GetInt("CurrentLevel", 1), 1);
  EXPECT_TRUE(ads->OnRewardedVideoCallBack.Empty());
}

// Both offers listen on the same callback, so a respawn result also reaches the double-cash or
// skip listener. That one must ignore the reward, yet still take itself off.
TEST_F(RewardedOffersTest, ContinueResultReachingTheOtherListenerChangesNothingThere) {
  StartWithAds();
  ui->ShowRewardedVideo(true);  // registers without asking for a video
  ASSERT_EQ(ads->OnRewardedVideoCallBack.Count(), 1u);
  const int level = prefs().GetInt("CurrentLevel", 1);
  const int cash = Constants::GetTotalCash(prefs());
  Fail();
  ui->OnRespawn();
  StepSeconds(2.1);
  EXPECT_FALSE(gm->isGameOver) << "the respawn listener granted its reward";
  EXPECT_EQ(prefs().GetInt("CurrentLevel", 1), level);
  EXPECT_EQ(Constants::GetTotalCash(prefs()), cash);
  EXPECT_EQ(activeScene().name(), "GamePlay");
  EXPECT_TRUE(ads->OnRewardedVideoCallBack.Empty()) << "both listeners took themselves off";
}

TEST_F(RewardedOffersTest, RepeatedSkipPressesRegisterOnceAndTheSceneTakesItOffWhenItGoes) {
  StartWithAds(Rewarded::Never);
  for (int i = 0; i < 3; ++i) ui->ShowRewardedVideo(false);
  // No video is ready, so no result comes to remove the listener; it waits there until the restart
  // replaces the scene.
  EXPECT_EQ(ads->OnRewardedVideoCallBack.Count(), 1u);
  ui->RestartGame();
  StepFrames(2);
  EXPECT_TRUE(ads->OnRewardedVideoCallBack.Empty());
  EXPECT_EQ(Placements("OnReplayButton"), 1);
}

TEST_F(RewardedOffersTest, CheckForRewardedVideoNeedsAManagerAndAReadyVideo) {
  // Loads the scene without StartWithAds, so the check has no manager to ask and must answer
  // false.
  LoadGameplay();
  EXPECT_FALSE(ui->CheckForRewardedVideo()) << "no ad manager";
}

}  // namespace
}  // namespace curbside
