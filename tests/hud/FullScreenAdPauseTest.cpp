// A full-screen ad covers the game as on a phone: while an interstitial or a
// rewarded video is up, the gameplay scene beneath holds (its clock, its
// countdown, its sound) and goes on as it was once the ad has closed.
#include <gtest/gtest.h>

#include <memory>

#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "services/AdsManager.h"
#include "support/GameplayFixture.h"

namespace curbside {
namespace {

class FullScreenAdPauseTest : public testing::GameplayFixture {
 protected:
  // An ad manager whose request sequence has finished (every ad loaded),
  // made in the scene before the gameplay one; interstitials stay up 1.5 s
  // and rewarded videos 2 s.
  void StartAds() {
    recorder = &dynamic_cast<cs::NullAudioBackend&>(
        cs::AudioSystem::Install(engine, std::make_unique<cs::NullAudioBackend>()).backend());
    cs::SimulatedAdNetwork::Settings s;
    s.latencySeconds = 0.5f;
    s.interstitialSeconds = 1.5f;
    s.rewardedSeconds = 2.0f;
    net = &cs::SimulatedAdNetwork::Install(engine, s);
    ads = AdsManager::CreateIn(activeScene());
    Step(kFrame);
    StepSeconds(3.5);
  }
  int Events(const std::string& type) const { return CountEvents(type); }

  cs::NullAudioBackend* recorder = nullptr;
  cs::SimulatedAdNetwork* net = nullptr;
  AdsManager* ads = nullptr;
};

// NEXT (or PLAY) shows its interstitial as the gameplay scene loads: the
// countdown waits for the ad to go and the level's clock starts full.
TEST_F(FullScreenAdPauseTest, TheCountdownStartsAfterTheInterstitialAndTheClockStartsFull) {
  StartAds();
  ads->OnNextButton();
  ASSERT_EQ(net->showing(), "interstitial");
  LoadGameplay();
  StepSeconds(1.4);
  EXPECT_EQ(net->showing(), "interstitial");
  EXPECT_EQ(Events("countdown"), 0) << "nothing counts beneath the ad";
  EXPECT_TRUE(recorder->listenerPaused());
  EXPECT_EQ(time().timeScale(), 1.0f) << "the game's own pause switch is left alone";
  StepSeconds(0.2);
  ASSERT_EQ(net->showing(), "");
  EXPECT_FALSE(recorder->listenerPaused());
  SkipCountdown();
  ASSERT_TRUE(gm->isGameStarted);
  EXPECT_EQ(gm->currentTime, levelTime) << "the clock did not run behind the ad";
  EXPECT_EQ(Events("countdown"), 4);
}

// A video during play holds the clock; closing it lets play go on from there.
TEST_F(FullScreenAdPauseTest, ARewardedVideoHoldsTheRunningClockUntilItCloses) {
  StartAds();
  LoadGameplay();
  SkipCountdown();
  StepSeconds(1.0);
  ASSERT_TRUE(ads->HasRewardedVideo());
  ads->ShowRewardedVideo(RewardType::Coins, 10);
  Step(kFrame);  // the frame of the show still ran
  const float clock = gm->currentTime;
  StepSeconds(1.5);
  EXPECT_EQ(gm->currentTime, clock);
  EXPECT_TRUE(covered());
  for (int i = 0; i < 600 && covered(); ++i) Step(kFrame);
  ASSERT_FALSE(covered()) << "the video has closed";
  EXPECT_NEAR(gm->currentTime, clock, 0.02f) << "play goes on from where it was";
  StepSeconds(1.0);
  EXPECT_NEAR(gm->currentTime, clock - 1.0f, 0.04f) << "and the clock runs again";
}

// The level-complete ad comes only once the stars have been counted in and
// have settled, never over the count.
TEST_F(FullScreenAdPauseTest, TheLevelCompleteAdWaitsUntilTheStarsHaveBeenCounted) {
  StartAds();
  LoadGameplay();
  SkipCountdown();
  StepSeconds(1.0);
  gm->StartCoroutine(gm->LevelComplete());
  ASSERT_GT(gm->starCount, 0);
  int starsAtAd = -1;
  double lastStarAt = -1.0, adAt = -1.0;
  for (int i = 0; i < 900 && adAt < 0.0; ++i) {
    const int stars = Events("star");
    Step(kFrame);
    if (Events("star") > stars) lastStarAt = time().time();
    for (auto& e : events().recorded())
      if (e.type == "ad_placement" && adAt < 0.0) {
        adAt = time().time();
        starsAtAd = Events("star");
      }
  }
  ASSERT_GE(adAt, 0.0) << "the ad came";
  EXPECT_EQ(starsAtAd, gm->starCount) << "after every star";
  EXPECT_GE(adAt - lastStarAt, 0.95) << "the last star's pop settles, and a beat more";
  EXPECT_EQ(net->showing(), "interstitial");
}

}  // namespace
}  // namespace curbside
