// The simulated ad network: its settings text, load latency and fill,
// delivery of notices between frames, and the overlay it puts on screen.
#include <gtest/gtest.h>

#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiServer.h"
#include "support/EngineFixture.h"

namespace curbside {
namespace {

using Settings = cs::SimulatedAdNetwork::Settings;

TEST(SimulatedAdSettingsTest, ParsesEverySettingInAnyOrder) {
  std::string error;
  // Every Parse call starts again from the defaults, so nothing from this text carries over to the
  // ones below.
  auto s = Settings::Parse("rewarded=never,latency=2.5,fill=0.25", error);
  ASSERT_TRUE(s) << error;
  EXPECT_FLOAT_EQ(s->fillRate, 0.25f);
  EXPECT_FLOAT_EQ(s->latencySeconds, 2.5f);
  EXPECT_EQ(s->rewarded, Settings::Rewarded::Never);
  s = Settings::Parse("rewarded=close", error);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->rewarded, Settings::Rewarded::Close);
  EXPECT_FLOAT_EQ(s->fillRate, 1.0f) << "unnamed settings keep their defaults";
  EXPECT_EQ(s->rewardOrder, Settings::Order::RewardFirst);
  s = Settings::Parse("order=close-first,rewarded=complete", error);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->rewardOrder, Settings::Order::CloseFirst);
  EXPECT_FLOAT_EQ(s->frequencyCapSeconds, 60.0f) << "one full-screen ad a minute by default";
  s = Settings::Parse("cap=0,fill=1", error);
  ASSERT_TRUE(s) << error;
  EXPECT_FLOAT_EQ(s->frequencyCapSeconds, 0.0f);
}

// A refusal must name the offending key or the fault in the form, so each case lists a word the
// error has to contain. A trailing comma, as in "fill=1,", counts as an empty item. "nan" needs
// refusing in its own right, because every ordered comparison with NaN is false and a plain test
// for a negative value would let it through.
TEST(SimulatedAdSettingsTest, RejectsBadTextsNamingWhatIsWrong) {
  struct Case {
    const char* text;
    const char* mention;
  };
  for (Case c :
       {Case{"fill=2", "fill"}, Case{"fill=x", "fill"}, Case{"latency=-1", "latency"},
        Case{"rewarded=maybe", "rewarded"}, Case{"speed=1", "speed"}, Case{"fill", "key=value"},
        Case{"fill=1,", "empty"}, Case{"", "empty"}, Case{"latency=nan", "latency"},
        Case{"order=sideways", "order"}, Case{"cap=-5", "cap"}, Case{"cap=4000", "cap"}}) {
    std::string error;
    EXPECT_FALSE(Settings::Parse(c.text, error)) << c.text;
    EXPECT_NE(error.find(c.mention), std::string::npos) << c.text << ": " << error;
  }
}

class SimulatedAdNetworkTest : public testing::EngineFixture {
 protected:
  // Puts the simulated network into the fixture's engine. It may be called again on the same
  // engine with other settings, as the reward-order test does on each pass.
  cs::SimulatedAdNetwork& Network(Settings s) { return cs::SimulatedAdNetwork::Install(engine, s); }
};

// Counts notices by kind. The methods match the event signatures, which is why Failed takes a
// string it does not use.
struct Counter {
  int loaded = 0, failed = 0, closed = 0;
  void Loaded() { ++loaded; }
  void Failed(const std::string&) { ++failed; }
  void Closed() { ++closed; }
};

TEST_F(SimulatedAdNetworkTest, LoadSettlesAfterTheLatencyInRealTimeBetweenFrames) {
  Settings s;
  s.latencySeconds = 1.0f;
  auto& net = Network(s);
  // With the time scale at zero, scaled time stands still, so the load can finish only if its
  // latency is counted in unscaled time.
  engine.time().SetTimeScale(0.0f);  // ads load while the game is paused
  engine.Step(kFrame);
  auto ad = net.CreateInterstitial("unit");
  Counter c;
  ad->OnAdLoaded.Add(&c, &Counter::Loaded);
  ad->LoadAd(*net.BuildRequest());
  // The checks fall at 0.95 s and 1.05 s, either side of the 1 s latency, leaving room for the
  // frame in which the notice is delivered.
  StepSeconds(0.95);
  EXPECT_FALSE(ad->IsLoaded());
  StepSeconds(0.1);
  EXPECT_TRUE(ad->IsLoaded());
  EXPECT_EQ(c.loaded, 1);
}

TEST_F(SimulatedAdNetworkTest, FillRateDecidesHowManyLoadsFill) {
  Settings s;
  s.latencySeconds = 0.0f;
  s.fillRate = 0.5f;
  // With a cap, the second Show would be held back, the ad would stay loaded and the loop would
  // make no further loads.
  s.frequencyCapSeconds = 0.0f;  // a show every frame
  auto& net = Network(s);
  auto ad = net.CreateInterstitial("unit");
  Counter c;
  ad->OnAdLoaded.Add(&c, &Counter::Loaded);
  ad->OnAdFailedToLoad.Add(&c, &Counter::Failed);
  for (int i = 0; i < 400; ++i) {
    // A failed load is simply tried again on the next pass; a filled one is shown and closed at
    // once, which uses it up and frees the unit for another load.
    if (!ad->IsLoaded()) ad->LoadAd(*net.BuildRequest());
    engine.Step(kFrame);
    if (ad->IsLoaded()) {
      ad->Show();
      net.CloseFullScreenAd();
    }
  }
  // The bounds scale with the number of loads settled. For 400 of them the filled count must lie
  // between 140 and 260, around the 200 expected at a rate of 0.5, so chance alone is very
  // unlikely to fail the test.
  const int settled = c.loaded + c.failed;
  EXPECT_GT(settled, 300);
  EXPECT_GT(c.loaded, settled * 35 / 100);
  EXPECT_LT(c.loaded, settled * 65 / 100);
}

TEST_F(SimulatedAdNetworkTest, InterstitialCardShowsWithADelayedCloseButtonWhenThePlayerActs) {
  Settings s;
  s.latencySeconds = 0.0f;
  s.interstitialSeconds = 2.0f;
  // With autoPlay off the ad does not close by itself when its time is up; it waits for the
  // button.
  s.autoPlay = false;
  auto& net = Network(s);
  auto ad = net.CreateInterstitial("unit");
  Counter c;
  ad->OnAdClosed.Add(&c, &Counter::Closed);
  ad->LoadAd(*net.BuildRequest());
  engine.Step(kFrame);
  ad->Show();
  engine.Step(kFrame);
  cs::Button* close = nullptr;
  // The true argument includes inactive objects. The button exists but is switched off at first,
  // and a search of active objects would miss it.
  for (auto* b : engine.FindObjectsOfType<cs::Button>(true))
    if (b->gameObject().name == "AdCloseButton") close = b;
  ASSERT_TRUE(close);
  EXPECT_FALSE(close->gameObject().activeSelf()) << "no close button at first";
  cs::GameObject* card = engine.Find("AdCard");
  ASSERT_TRUE(card);
  auto* title = engine.Find("AdCardTitle");
  ASSERT_TRUE(title);
  EXPECT_EQ(title->GetComponent<cs::Text>()->text, "Advertisement");
  // Just past the 2 s of interstitialSeconds, when the close button appears. The ad itself is
  // still up.
  StepSeconds(2.1);
  EXPECT_EQ(net.showing(), "interstitial") << "windowed, the player closes it";
  ASSERT_TRUE(close->gameObject().activeInHierarchy());
  close->Press();
  EXPECT_EQ(c.closed, 0) << "the notice waits for the next frame";
  engine.Step(kFrame);
  EXPECT_EQ(c.closed, 1);
  // Closing switches the card off and does not destroy it, so the pointer found earlier can still
  // be used here.
  EXPECT_FALSE(card->activeSelf());
}

TEST_F(SimulatedAdNetworkTest, RewardedVideoNeverFillsWhenAskedSo) {
  Settings s;
  s.latencySeconds = 0.1f;
  s.rewarded = Settings::Rewarded::Never;
  auto& net = Network(s);
  auto video = net.RewardBasedVideo();
  Counter c;
  video->OnAdFailedToLoad.Add(&c, &Counter::Failed);
  video->LoadAd(*net.BuildRequest(), "rewarded");
  // Five times the latency, yet one failure is expected: the network reports the refused load once
  // and does not try again by itself.
  StepSeconds(0.5);
  EXPECT_FALSE(video->IsLoaded());
  EXPECT_EQ(c.failed, 1);
  EXPECT_EQ(net.Units().back().state, "no fill");
}

// A watched video's two notices, in the order asked for: reward then close
// in one frame, or the close and, a frame later, the reward.
TEST_F(SimulatedAdNetworkTest, AWatchedVideosRewardComesBeforeOrAfterItsClose) {
  // Both orders run on the same engine, each pass installing the network anew with its own
  // settings.
  for (Settings::Order order : {Settings::Order::RewardFirst, Settings::Order::CloseFirst}) {
    Settings s;
    s.latencySeconds = 0.1f;
    s.rewardedSeconds = 1.0f;
    s.rewardOrder = order;
    auto& net = Network(s);
    auto video = net.RewardBasedVideo();
    // Stores the frame number beside each notice, because the order alone cannot tell two notices
    // in one frame from two in successive frames. The engine is passed in as a pointer since a
    // local struct has no access to the fixture's members.
    struct Log {
      std::vector<std::pair<std::string, std::int64_t>> seen;
      cs::Engine* engine = nullptr;
      void Rewarded(const cs::AdReward&) {
        seen.emplace_back("reward", engine->time().frameCount());
      }
      void Closed() { seen.emplace_back("close", engine->time().frameCount()); }
    } log;
    log.engine = &engine;
    video->OnAdRewarded.Add(&log, &Log::Rewarded);
    video->OnAdClosed.Add(&log, &Log::Closed);
    video->LoadAd(*net.BuildRequest(), "rewarded");
    StepSeconds(0.2);
    ASSERT_TRUE(video->IsLoaded());
    video->Show();
    // The video lasts 1 s; the other 0.2 s leaves room for the notice that comes a frame later.
    StepSeconds(1.2);
    ASSERT_EQ(log.seen.size(), 2u);
    if (order == Settings::Order::RewardFirst) {
      EXPECT_EQ(log.seen[0].first, "reward");
      EXPECT_EQ(log.seen[1].first, "close");
      EXPECT_EQ(log.seen[0].second, log.seen[1].second) << "in the same frame";
    } else {
      EXPECT_EQ(log.seen[0].first, "close");
      EXPECT_EQ(log.seen[1].first, "reward");
      EXPECT_EQ(log.seen[1].second, log.seen[0].second + 1) << "the reward a frame later";
    }
    // The log lives for one pass of the loop. Taking both handlers off here keeps the video's
    // events from pointing to it after it is gone.
    video->OnAdRewarded.Remove(&log, &Log::Rewarded);
    video->OnAdClosed.Remove(&log, &Log::Closed);
  }
}

TEST_F(SimulatedAdNetworkTest, ShownBannersAreDrawnWhereTheyAreAnchored) {
  Settings s;
  s.latencySeconds = 0.0f;
  auto& net = Network(s);
  auto top = net.CreateBannerView("top", cs::AdSize::Banner, cs::AdPosition::Top);
  top->LoadAd(*net.BuildRequest());
  top->Show();
  // Loaded like the first one but never shown. A banner needs both an ad and a Show call to be
  // drawn.
  auto hidden = net.CreateBannerView("bottom", cs::AdSize::Banner, cs::AdPosition::Bottom);
  hidden->LoadAd(*net.BuildRequest());
  StepFrames(2);
  auto* first = engine.Find("AdBanner1");
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->activeSelf());
  // The anchor is given in fractions of the parent, with y upwards, so (0.5, 1) is the middle of
  // the top edge.
  auto* rt = first->GetComponent<cs::RectTransform>();
  EXPECT_EQ(rt->anchorMin, glm::vec2(0.5f, 1.0f)) << "top edge, centred";
  EXPECT_EQ(rt->sizeDelta, glm::vec2(320.0f, 50.0f)) << "at 160 dpi and the reference size";
  EXPECT_EQ(engine.Find("AdBanner2"), nullptr) << "the hidden banner is not drawn";
}

// The overlay is brought up to date only when something it shows changed;
// every such change shows at the next frame, however long it stood still.
TEST_F(SimulatedAdNetworkTest, EveryChangeOfABannerShowsAtTheNextFrame) {
  Settings s;
  s.latencySeconds = 1.0f;
  auto& net = Network(s);
  auto banner = net.CreateBannerView("one", cs::AdSize::Banner, cs::AdPosition::Top);
  banner->Show();
  banner->LoadAd(*net.BuildRequest());
  // Show comes before the ad has loaded. These 30 frames end short of the 1 s latency and the 40
  // after them go beyond it, so the banner must appear through the load alone, without a second
  // Show.
  StepFrames(30);
  auto drawn = [&] { return engine.Find("AdBanner1") != nullptr; };
  EXPECT_FALSE(drawn()) << "still loading";
  StepFrames(40);
  ASSERT_TRUE(drawn()) << "loaded while shown";
  banner->Hide();
  StepFrames(1);
  EXPECT_FALSE(drawn()) << "hidden";
  // The idle frames let the overlay settle, so the next change must be noticed by itself and
  // cannot ride on an update already under way.
  StepFrames(30);
  banner->Show();
  StepFrames(1);
  EXPECT_TRUE(drawn()) << "shown again";
  StepFrames(30);
  // The caller's pointer owns the banner; letting go of it takes the banner off the screen without
  // a Hide.
  banner.reset();
  StepFrames(1);
  EXPECT_FALSE(drawn()) << "dropped by its owner";

  // One dropped by a handler in the frame it loads is never drawn.
  auto second = net.CreateBannerView("two", cs::AdSize::Banner, cs::AdPosition::Bottom);
  second->Show();
  auto other = net.CreateInterstitial("card");
  // Both ads have the same latency and are requested in the same frame, the banner first, so the
  // card's notice drops the banner in the frame in which both settle. The null check below shows
  // that the handler did run.
  other->OnAdLoaded.AddListener([&] { second.reset(); });
  second->LoadAd(*net.BuildRequest());
  other->LoadAd(*net.BuildRequest());
  StepSeconds(1.5);
  EXPECT_EQ(second, nullptr);
  EXPECT_FALSE(drawn());
  EXPECT_EQ(engine.Find("AdBanner2"), nullptr);
}

}  // namespace
}  // namespace curbside

namespace curbside {
namespace {

TEST_F(SimulatedAdNetworkTest, FrequencyCapHoldsInterstitialsBackAMinuteAfterAnyFullScreenAd) {
  Settings s;
  s.latencySeconds = 0.0f;
  s.interstitialSeconds = 1.0f;
  s.rewardedSeconds = 2.0f;
  auto& net = Network(s);
  auto ad = net.CreateInterstitial("unit");
  // With no latency a single frame is enough for the load to be reported. It is used again after
  // each interstitial, as showing one uses it up.
  auto loadAndSettle = [&] {
    ad->LoadAd(*net.BuildRequest());
    engine.Step(kFrame);
    ASSERT_TRUE(ad->IsLoaded());
  };
  loadAndSettle();
  EXPECT_FALSE(net.FrequencyCapped()) << "nothing has been shown yet";
  ad->Show();
  EXPECT_EQ(net.showing(), "interstitial");
  EXPECT_TRUE(net.FrequencyCapped()) << "while an ad is up";
  // The ad closes itself after 1 s, so about 0.1 s of the gap has passed by the end of this step.
  // The waits below build on that: 58 s more makes about 58.1 s, still capped, and another 2 s
  // makes about 60.1 s, past the 60 s default.
  StepSeconds(1.1);
  ASSERT_EQ(net.showing(), "");

  loadAndSettle();
  ad->Show();
  EXPECT_EQ(net.showing(), "") << "straight after the close";
  // A show held back by the cap is recorded as a "capped" call for its unit, and no ad goes up.
  EXPECT_EQ(net.CountCalls("capped", "unit"), 1);
  EXPECT_TRUE(ad->IsLoaded()) << "a capped ad stays loaded for later";
  StepSeconds(58.0);
  ad->Show();
  EXPECT_EQ(net.showing(), "") << "58 s after the close";
  StepSeconds(2.0);
  EXPECT_FALSE(net.FrequencyCapped());
  ad->Show();
  EXPECT_EQ(net.showing(), "interstitial") << "60 s after the close";
  StepSeconds(1.1);

  // The player's rewarded video is never held back, and its close starts
  // the gap again: no interstitial straight after it.
  auto video = net.RewardBasedVideo();
  video->LoadAd(*net.BuildRequest(), "video");
  engine.Step(kFrame);
  // The second interstitial closed about 0.1 s ago, so the cap is in force when the video is
  // shown. That is what proves the video is exempt.
  ASSERT_TRUE(net.FrequencyCapped());
  video->Show();
  EXPECT_EQ(net.showing(), "rewarded");
  StepSeconds(2.1);
  ASSERT_EQ(net.showing(), "");
  loadAndSettle();
  StepSeconds(30.0);
  ad->Show();
  EXPECT_EQ(net.showing(), "") << "30 s after the rewarded video";

  // The new cap takes effect at once, with no frame stepped and no new load: the ad refused just
  // above is the one that now shows.
  net.SetFrequencyCap(0.0);
  ad->Show();
  EXPECT_EQ(net.showing(), "interstitial") << "0 lifts the cap";
}

// Sizes are in dp, which become pixels by dpi / 160, and the area is measured from the bottom-left
// corner. On the 720x1280 screen at 320 dpi, 320x50 dp doubles to 640x100, so x is (720 - 640) / 2
// = 40 and y is 1280 - 100 = 1180.
TEST_F(SimulatedAdNetworkTest, AShownBannerReportsTheScreenAreaItTakes) {
  struct Case {
    glm::vec2 screen;
    float dpi;
    cs::AdSize size;
    cs::AdPosition position;
    cs::Rect area;  // screen pixels, y up
  };
  using S = cs::AdSize;
  using P = cs::AdPosition;
  // The custom position is given from the top-left corner, so its y has to be turned over: 720 -
  // 180 - 250 = 290, the bottom edge of a rectangle 250 high whose top is 180 below the screen's
  // top.
  const Case cases[] = {
      {{1280, 720}, 160, S::Banner, P::Top, {{480, 670}, {320, 50}}},
      {{1920, 1080}, 160, S::Banner, P::Top, {{800, 1030}, {320, 50}}},
      {{720, 1280}, 320, S::Banner, P::Top, {{40, 1180}, {640, 100}}},
      {{1280, 720}, 160, S::Banner, P::Bottom, {{480, 0}, {320, 50}}},
      // The rectangle at (0, 180) dp from the top-left corner.
      {{1280, 720}, 160, S::MediumRectangle, P::Custom, {{0, 290}, {300, 250}}},
  };
  Settings s;
  s.latencySeconds = 0.0f;
  auto& net = Network(s);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(int(c.screen.x)) + "x" + std::to_string(int(c.screen.y)));
    // Screen size and density are set before the banner is made, so each case is placed by its own
    // screen and not by the previous one's.
    cs::UiServer::Of(engine).SetScreenSize(c.screen);
    engine.application().SetScreenDpi(c.dpi);
    auto banner = c.position == P::Custom ? net.CreateBannerView("b", c.size, 0, 180)
                                          : net.CreateBannerView("b", c.size, c.position);
    banner->Show();
    engine.Step(kFrame);
    EXPECT_FALSE(banner->ScreenArea()) << "a banner without an ad takes nothing";
    banner->LoadAd(*net.BuildRequest());
    // The area is available once this frame has delivered the load. Hiding needs no such step: the
    // area is gone straight after the call.
    engine.Step(kFrame);
    auto area = banner->ScreenArea();
    ASSERT_TRUE(area);
    EXPECT_EQ(*area, c.area);
    banner->Hide();
    EXPECT_FALSE(banner->ScreenArea()) << "hidden";
  }
}

}  // namespace
}  // namespace curbside
