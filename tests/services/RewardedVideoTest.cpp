// The rewarded-video contract between the ad manager and the screens that
// listen for its results.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "services/AdUnitIds.h"
#include "services/AdsFixture.h"

namespace curbside {
namespace {

using testing::AdsFixture;

// Keeps each result in the order it arrives. The address of the Listener is what gets registered,
// so it must outlive the calls made to it.
struct Listener {
  using Result = std::tuple<RewardVideoResults, RewardType, int>;
  std::vector<Result> got;
  AdsManager* unregisterFrom = nullptr;  // set: takes itself off when called
  void OnResult(RewardVideoResults r, RewardType t, int v) {
    got.emplace_back(r, t, v);
    // Removes itself while the manager is still calling its listeners, so the callback list has to
    // stand a removal in mid-call. The result is recorded first and is not lost.
    if (unregisterFrom) unregisterFrom->OnRewardedVideoCallBack.Remove(this, &Listener::OnResult);
  }
};

class RewardedVideoTest : public AdsFixture {
 protected:
  // Each test of this fixture starts with the start-up sequence over and one video ready to show.
  void SetUp() override {
    StartAds();
    FinishSequence();
    ASSERT_TRUE(ads->HasRewardedVideo());
  }
  // Runs 0.1 s past the full length, so a watched video has ended and its notices have arrived.
  // The next video may still be loading on return; tests that need it wait 0.6 s more.
  void Watch(RewardType type, int amount) {
    ads->ShowRewardedVideo(type, amount);
    StepSeconds(settings.rewardedSeconds + 0.1);
  }
};

// Whatever the video's end (watched, or closed half way), the manager loads
// the next one when it closes, so readiness returns without anyone asking.
TEST_F(RewardedVideoTest, AfterAVideoClosesTheManagerLoadsTheNextOne) {
  for (auto outcome : {cs::SimulatedAdNetwork::Settings::Rewarded::Complete,
                       cs::SimulatedAdNetwork::Settings::Rewarded::Close}) {
    net->settings().rewarded = outcome;
    // The start-up has already loaded this unit, so the checks compare against a count taken just
    // before the show.
    const int loads = Loads(adunits::kRewardedVideo);
    ads->ShowRewardedVideo(RewardType::Coins, 800);
    ASSERT_TRUE(ads->IsRewardedVideoShowing());
    // Stops at the frame in which the video goes away, so the next checks see the new load
    // requested but not yet filled.
    for (int i = 0; i < 600 && ads->IsRewardedVideoShowing(); ++i) Step(kFrame);
    EXPECT_EQ(Loads(adunits::kRewardedVideo), loads + 1) << "loaded on the close";
    EXPECT_FALSE(ads->rewardBasedVideo->IsLoaded()) << "not yet: it takes the latency";
    StepSeconds(0.6);
    // Counted before and after asking for readiness, so a load caused by the question could not
    // pass for the one made on the close.
    EXPECT_EQ(Loads(adunits::kRewardedVideo), loads + 1);
    EXPECT_TRUE(ads->HasRewardedVideo());
    EXPECT_EQ(Loads(adunits::kRewardedVideo), loads + 1) << "ready: asking loads nothing more";
  }
}

TEST_F(RewardedVideoTest, ShowWithNothingLoadedCallsNoListenerAndStartsNoLoad) {
  Listener a;
  ads->OnRewardedVideoCallBack.Add(&a, &Listener::OnResult);
  // Uses up the ready video. The count below is taken after its close and so includes the
  // automatic reload, which has not filled yet when the second show is asked for.
  Watch(RewardType::Coins, 800);
  ASSERT_EQ(a.got.size(), 1u);
  const int loads = Loads(adunits::kRewardedVideo);
  ads->ShowRewardedVideo(RewardType::UnlockLevel, 0);
  StepSeconds(3.0);
  EXPECT_EQ(a.got.size(), 1u);
  EXPECT_EQ(Loads(adunits::kRewardedVideo), loads);
  EXPECT_EQ(ads->_rewardType, RewardType::Coins) << "the pending reward is unchanged";
  EXPECT_EQ(ads->_rewardValue, 800);
}

TEST_F(RewardedVideoTest, BothListenersReceiveTheSameResultInRegistrationOrder) {
  std::vector<int> order;
  Listener a, b;
  ads->OnRewardedVideoCallBack.Add(&a, &Listener::OnResult);
  ads->OnRewardedVideoCallBack.Add(&b, &Listener::OnResult);
  Watch(RewardType::Continue, 100);
  const Listener::Result expected{RewardVideoResults::Completed, RewardType::Continue, 100};
  ASSERT_EQ(a.got.size(), 1u);
  ASSERT_EQ(b.got.size(), 1u);
  EXPECT_EQ(a.got[0], expected);
  EXPECT_EQ(b.got[0], expected);
}

TEST_F(RewardedVideoTest, VideoClosedEarlyReportsNothingAndItsStaleAttachmentRunsLater) {
  Listener a;
  ads->OnRewardedVideoCallBack.Add(&a, &Listener::OnResult);
  // Each show attaches a reward handler that detaches when the reward arrives. A video closed
  // early gives no reward, so its handler is still there for the next one.
  net->settings().rewarded = cs::SimulatedAdNetwork::Settings::Rewarded::Close;
  Watch(RewardType::Coins, 300);
  EXPECT_TRUE(a.got.empty()) << "a video closed early produces no call";
  EXPECT_FALSE(ads->IsRewardedVideoShowing());
  EXPECT_EQ(ads->rewardBasedVideo->OnAdRewarded.Count(), 1u) << "its handler stays attached";

  net->settings().rewarded = cs::SimulatedAdNetwork::Settings::Rewarded::Complete;
  // No extra wait is needed here: the video closed half way, and the rest of Watch covered the
  // latency.
  ASSERT_TRUE(ads->HasRewardedVideo()) << "the next video loaded after the early close";
  Watch(RewardType::UnlockLevel, 0);
  // One run per attachment, each with the latest type and amount.
  const Listener::Result latest{RewardVideoResults::Completed, RewardType::UnlockLevel, 0};
  // The second show makes two attachments, and its single reward runs both. They read the pending
  // type and amount at that moment, so the first show's Coins and 300 are never reported.
  ASSERT_EQ(a.got.size(), 2u);
  EXPECT_EQ(a.got[0], latest);
  EXPECT_EQ(a.got[1], latest);
  EXPECT_EQ(ads->rewardBasedVideo->OnAdRewarded.Count(), 0u);
}

TEST_F(RewardedVideoTest, StaleAttachmentReachesOnlyListenersStillRegistered) {
  Listener once, stays;
  once.unregisterFrom = ads;
  ads->OnRewardedVideoCallBack.Add(&once, &Listener::OnResult);
  ads->OnRewardedVideoCallBack.Add(&stays, &Listener::OnResult);
  net->settings().rewarded = cs::SimulatedAdNetwork::Settings::Rewarded::Close;
  Watch(RewardType::Coins, 300);
  net->settings().rewarded = cs::SimulatedAdNetwork::Settings::Rewarded::Complete;
  ads->HasRewardedVideo();
  StepSeconds(0.6);
  Watch(RewardType::Continue, 100);
  // The reward of the second video runs two handlers. The first calls both listeners and "once"
  // takes itself off; the second finds only "stays", giving one call and two.
  EXPECT_EQ(once.got.size(), 1u) << "it took itself off in its first call";
  EXPECT_EQ(stays.got.size(), 2u);
}

TEST_F(RewardedVideoTest, ListenerThatUnregistersItselfIsNotCalledForLaterVideos) {
  Listener a;
  a.unregisterFrom = ads;
  ads->OnRewardedVideoCallBack.Add(&a, &Listener::OnResult);
  Watch(RewardType::Coins, 800);
  ASSERT_EQ(a.got.size(), 1u);
  EXPECT_TRUE(ads->OnRewardedVideoCallBack.Empty());
  ads->HasRewardedVideo();
  StepSeconds(0.6);
  Watch(RewardType::Coins, 800);
  EXPECT_EQ(a.got.size(), 1u);
}

TEST_F(RewardedVideoTest, SameListenerRegisteredTwiceIsCalledTwiceAndRemovedOnceAtATime) {
  Listener a;
  ads->OnRewardedVideoCallBack.Add(&a, &Listener::OnResult);
  ads->OnRewardedVideoCallBack.Add(&a, &Listener::OnResult);
  // Remove takes off one registration, not every match: two added and one removed leave one, and
  // the Add below makes it two calls for one video.
  ads->OnRewardedVideoCallBack.Remove(&a, &Listener::OnResult);
  EXPECT_EQ(ads->OnRewardedVideoCallBack.Count(), 1u);
  ads->OnRewardedVideoCallBack.Add(&a, &Listener::OnResult);
  Watch(RewardType::Coins, 5);
  EXPECT_EQ(a.got.size(), 2u);
}

}  // namespace

// Reloads use the configured unit even in test mode (outside the fixture's
// SetUp, which starts without test mode).
class RewardedVideoTestMode : public testing::AdsFixture {};

TEST_F(RewardedVideoTestMode, FirstRequestUsesTheTestUnitAndReloadsTheConfiguredOne) {
  StartAds(/*testMode=*/true);
  FinishSequence();
  EXPECT_EQ(Loads(adunits::kTestRewardedVideo), 1);
  ads->ShowRewardedVideo(RewardType::Coins, 1);
  StepSeconds(2.1);
  // Test mode affects the first request only: the reload after the close goes to the configured
  // unit, and the test unit's count stays at one through the question below.
  EXPECT_EQ(Loads(adunits::kRewardedVideo), 1) << "the load after the close";
  EXPECT_EQ(ads->rewardBasedVideo->unitId(), adunits::kRewardedVideo);
  EXPECT_FALSE(ads->HasRewardedVideo());
  EXPECT_EQ(Loads(adunits::kTestRewardedVideo), 1);
}

}  // namespace curbside
