// The ad manager's placements, banners, request sequence, cash balance and
// single-instance rule, on the simulated network.
#include <gtest/gtest.h>

#include "core/PrefKeys.h"
#include "platform/ads/Analytics.h"
#include "platform/engine/Application.h"
#include "platform/engine/SceneManager.h"
#include "scenes/LoadingTemplate.h"
#include "services/AdUnitIds.h"
#include "services/AdsFixture.h"

namespace curbside {
namespace {

using testing::AdsFixture;

// These tests drive one AdsManager through stepped frames and judge it by the handles it holds,
// the network's call log and the recorded game events. StartAds runs the manager's first frame,
// and FinishSequence then steps past the paced requests, so that the handles exist and have
// loaded. A placement report either shows an ad or records an event with shown set to false. The
// waits follow the fixture's settings: 0.6 s covers a load, 1.1 s an interstitial and 2.1 s a
// rewarded video. The loading tests at the end register real scenes and follow LoadScene.
class AdsManagerTest : public AdsFixture {};

TEST_F(AdsManagerTest, StartInitialisesTheNetworkWithTheAppIdAndStartsAnalytics) {
  StartAds();
  EXPECT_TRUE(net->initialized());
  EXPECT_EQ(net->appId(), adunits::kAppId);
  auto& analytics = cs::Analytics::Of(engine);
  EXPECT_TRUE(analytics.collectionEnabled());
  EXPECT_DOUBLE_EQ(analytics.minimumSessionSeconds(), 10.0);
  EXPECT_DOUBLE_EQ(analytics.sessionTimeoutSeconds(), 1800.0);
  // The assertion also guards the back() call on the next line, which needs a log that is not
  // empty.
  ASSERT_GE(analytics.lines().size(), 3u);
  EXPECT_NE(analytics.lines().back().find("\"login\""), std::string::npos);
}

// Fourteen ads are requested, the first at the start and one at each later step, so the last comes
// after 13 × 0.2 = 2.6 s. The test samples handles on both sides of a step, and a change of order
// or pace breaks it.
TEST_F(AdsManagerTest, RequestSequenceIsPacedAtOneStepEveryFifthOfASecond) {
  StartAds();
  EXPECT_TRUE(ads->bannerViewBottom);
  EXPECT_FALSE(ads->bannerViewTop);
  StepSeconds(0.2);
  EXPECT_TRUE(ads->bannerViewTop);
  EXPECT_FALSE(ads->bannerViewBottom->IsShown()) << "each banner is hidden 0.2 s after its request";
  // This brings the clock to 0.6 s, where the rewarded video exists and the first interstitial,
  // due at 0.8 s, does not.
  StepSeconds(0.4);
  EXPECT_TRUE(ads->rewardBasedVideo);
  EXPECT_FALSE(ads->onLoadingInterstitial);
  StepSeconds(0.2);
  EXPECT_TRUE(ads->onLoadingInterstitial);
  EXPECT_FALSE(ads->onSettingsInterstitial);
  // 0.8 + 1.75 = 2.55 s, just short of the last request; the further 0.1 s below makes 2.65 s and
  // crosses it.
  StepSeconds(1.75);
  EXPECT_FALSE(ads->onSettingsInterstitial) << "the last request comes 2.6 s after the start";
  StepSeconds(0.1);
  EXPECT_TRUE(ads->onSettingsInterstitial);
  // Making and loading ads serves none of them: adServed stays null until a placement shows
  // something.
  EXPECT_EQ(ads->adServed, nullptr);
}

TEST_F(AdsManagerTest, PlacementBeforeItsHandleExistsShowsAndRequestsNothing) {
  StartAds();
  // At 1.0 s the sequence is still running, and the settings interstitial, the last to be
  // requested, has no handle yet. The report must cope with the null handle and still record its
  // event.
  StepSeconds(1.0);
  ASSERT_FALSE(ads->onSettingsInterstitial);
  ads->OnSettingsScreen();
  EXPECT_EQ(Loads(adunits::kOnSettings), 0);
  EXPECT_EQ(CountPlacements("OnSettingsScreen", false), 1);
  EXPECT_EQ(net->showing(), "");
}

TEST_F(AdsManagerTest, PlacementNotYetLoadedReloadsAndShowsOnItsNextReport) {
  // Set before StartAds, which hands these settings to the network when it installs it.
  settings.fillRate = 0.0f;  // every first load fails
  StartAds();
  FinishSequence();
  ASSERT_FALSE(ads->onPauseInterstitial->IsLoaded());
  ASSERT_EQ(Loads(adunits::kOnPause), 1);
  // The network is already installed, so the change is made on its own settings. Loads asked for
  // from here on succeed.
  net->settings().fillRate = 1.0f;

  ads->OnGamePause();
  EXPECT_EQ(CountPlacements("OnGamePause", false), 1);
  EXPECT_EQ(Loads(adunits::kOnPause), 2) << "the report asks for the ad again";
  EXPECT_EQ(Shows(adunits::kOnPause), 0);
  // This reads the newest entry in the call log, so no other network call may come between the
  // report and this check.
  EXPECT_EQ(ads->interstitialRequest->serial, net->calls().back().request)
      << "the reload reuses the last interstitial request";

  // The reload takes 0.5 s; after 0.6 s the same report finds the ad ready and shows it.
  StepSeconds(0.6);
  ads->OnGamePause();
  EXPECT_EQ(CountPlacements("OnGamePause", true), 1);
  EXPECT_EQ(Shows(adunits::kOnPause), 1);
  EXPECT_EQ(net->showing(), "interstitial");
  EXPECT_EQ(ads->adServed, ads->onPauseInterstitial);
}

TEST_F(AdsManagerTest, AfterACloseOnlyTheLastServedPlacementIsReloaded) {
  StartAds();
  FinishSequence();
  // The sequence has loaded each unit once by now, so this report shows its ad at once and makes
  // it the last one served.
  ads->OnGameComplete();
  ASSERT_EQ(net->showing(), "interstitial");
  StepSeconds(1.1);  // the network closes it after one second
  ASSERT_EQ(net->showing(), "");
  const std::string_view units[] = {
      adunits::kOnLoading, adunits::kOnHome,     adunits::kOnNext,         adunits::kOnReplay,
      adunits::kOnPause,   adunits::kOnGameFail, adunits::kOnGameComplete, adunits::kOnMoreGames,
      adunits::kOnExit,    adunits::kOnSettings};
  // One load per unit comes from the sequence; the second, for the served unit alone, comes from
  // the close.
  for (std::string_view unit : units)
    EXPECT_EQ(Loads(unit), unit == adunits::kOnGameComplete ? 2 : 1) << unit;
  StepSeconds(0.6);
  EXPECT_TRUE(ads->onGameCompleteInterstitial->IsLoaded());
}

TEST_F(AdsManagerTest, APlacementWithinAMinuteOfAFullScreenAdShowsNothingAndSaysCapped) {
  StartAds();
  FinishSequence();
  ads->OnGamePause();
  ASSERT_EQ(net->showing(), "interstitial");
  StepSeconds(1.1);
  ASSERT_EQ(net->showing(), "");
  // Only 1.1 s have passed since the pause ad opened, well inside the 60 s gap. The next ad is
  // loaded, so the cap alone keeps it from showing.
  ads->OnNextButton();
  EXPECT_EQ(net->showing(), "");
  EXPECT_EQ(CountPlacements("OnNextButton", false), 1);
  EXPECT_EQ(Shows(adunits::kOnNext), 0);
  // The event is taken from the end of the record, so this must stay ahead of the next placement
  // report.
  const auto& last = events().recorded().back();
  ASSERT_TRUE(last.Get("capped"));
  EXPECT_TRUE(std::get<bool>(*last.Get("capped")));
  // 61.1 s after the pause ad opened and about 60.1 s after it closed, so the gap is over from
  // whichever end it is counted.
  StepSeconds(60.0);
  ads->OnNextButton();
  EXPECT_EQ(CountPlacements("OnNextButton", true), 1) << "the gap is over";

  // A rewarded video the player asks for plays at once; the next placement
  // right after it shows nothing.
  StepSeconds(61.0);
  ASSERT_TRUE(ads->HasRewardedVideo());
  ads->ShowRewardedVideo(RewardType::Cash, 100);
  EXPECT_EQ(net->showing(), "rewarded");
  // Outlasts the two-second video. The game-fail report then comes about 2.1 s after the video
  // opened, which shows that a rewarded video starts the gap too.
  StepSeconds(2.1);
  ASSERT_EQ(net->showing(), "");
  ads->OnGameFail();
  EXPECT_EQ(CountPlacements("OnGameFail", false), 1);
}

TEST_F(AdsManagerTest, TheRemoteSettingsGapBecomesTheNetworksFrequencyCap) {
  StartAds();
  EXPECT_DOUBLE_EQ(net->frequencyCap(), 60.0) << "without one the network keeps its own";
  // Stored after the manager's first frame on purpose: the value must be picked up by the time a
  // placement is reported, not just at the start.
  prefs().SetInt(prefkeys::kFullScreenAdGap, 120);
  FinishSequence();
  ads->OnGamePause();
  EXPECT_DOUBLE_EQ(net->frequencyCap(), 120.0) << "a gap stored since the start counts";
  StepSeconds(1.1);
  // With the 1.1 s above this makes 91.1 s, past the network's own 60 s but short of 120 s. Only
  // the longer gap can hold this placement back.
  StepSeconds(90.0);
  ads->OnExitScreen();
  EXPECT_EQ(CountPlacements("OnExitScreen", false), 1) << "90 s is within the 120 s gap";
}

TEST_F(AdsManagerTest, TestModeUsesTheThreeTestUnits) {
  StartAds(/*testMode=*/true);
  FinishSequence();
  EXPECT_EQ(ads->bannerViewBottom->unitId(), adunits::kTestBanner);
  EXPECT_EQ(ads->bannerViewTop->unitId(), adunits::kTestBanner);
  EXPECT_EQ(ads->bannerViewRect->unitId(), adunits::kTestBanner);
  // Walks the addresses of the handles, so that one check covers all ten placements without
  // copying them.
  for (auto* h :
       {&ads->onLoadingInterstitial, &ads->onHomeInterstitial, &ads->onNextInterstitial,
        &ads->onReplayInterstitial, &ads->onPauseInterstitial, &ads->onGameFailInterstitial,
        &ads->onGameCompleteInterstitial, &ads->onMoreGamesInterstitial, &ads->onExitInterstitial,
        &ads->onSettingsInterstitial})
    EXPECT_EQ((*h)->unitId(), adunits::kTestInterstitial);
  // The ten placements share one test unit, so their single loads add up under the same id.
  EXPECT_EQ(Loads(adunits::kTestInterstitial), 10);
  EXPECT_EQ(Loads(adunits::kTestRewardedVideo), 1);
}

TEST_F(AdsManagerTest, SecondManagerDestroysItselfAndTheFirstKeepsItsAds) {
  // Loading this scene makes a second manager while the first, which outlives the scene change, is
  // still alive.
  sceneManager().Register("Menu", 1, [](cs::Scene& s) { AdsManager::CreateIn(s); });
  StartAds();
  FinishSequence();
  // Handles are copied before the load; comparing them afterwards proves that the same objects are
  // kept, not equal replacements.
  auto top = ads->bannerViewTop;
  auto pause = ads->onPauseInterstitial;
  sceneManager().LoadScene("Menu");
  StepFrames(2);
  EXPECT_EQ(AdsManager::Instance(engine).Get(), ads);
  EXPECT_EQ(FindObjectsOfType<AdsManager>().size(), 1u);
  EXPECT_EQ(ads->bannerViewTop, top);
  EXPECT_EQ(ads->onPauseInterstitial, pause);
  EXPECT_EQ(net->CountCalls("initialize", adunits::kAppId), 1) << "the copy initialises nothing";
  EXPECT_EQ(Loads(adunits::kBannerTop), 1);
}

TEST_F(AdsManagerTest, TopAndBottomBannersAreNeverShownTogether) {
  StartAds();
  FinishSequence();
  // The rectangle goes up first, so that it is on screen during both swaps between top and bottom.
  ads->ShowBannerRectangle();
  ads->ShowBannerBottom();
  EXPECT_TRUE(ads->bannerViewBottom->IsShown());
  ads->ShowBannerTop();
  EXPECT_TRUE(ads->bannerViewTop->IsShown());
  EXPECT_FALSE(ads->bannerViewBottom->IsShown());
  EXPECT_TRUE(ads->bannerViewRect->IsShown()) << "the rectangle is left alone";
  ads->ShowBannerBottom();
  EXPECT_FALSE(ads->bannerViewTop->IsShown());
  ads->HideBannerRectangle();
  EXPECT_FALSE(ads->bannerViewRect->IsShown());
  EXPECT_TRUE(ads->bannerViewBottom->IsShown());
}

// The menu asks for the top banner as it opens, before the request
// sequence has made it: the banner is shown once it exists and has loaded,
// and the sequence's own hide leaves it up. A later hide or the other
// banner's show still wins.
TEST_F(AdsManagerTest, ABannerAskedForBeforeItExistsIsShownOnceItLoads) {
  StartAds();
  ASSERT_EQ(ads->bannerViewTop, nullptr);
  ads->ShowBannerTop();
  // Asked for and withdrawn while the rectangle has no handle: the hide must cancel the remembered
  // request, or the banner would appear once made.
  ads->ShowBannerRectangle();
  ads->HideBannerRectangle();
  FinishSequence();
  ASSERT_NE(ads->bannerViewTop, nullptr);
  EXPECT_TRUE(ads->bannerViewTop->IsShown());
  EXPECT_TRUE(ads->bannerViewTop->IsLoaded());
  EXPECT_FALSE(ads->bannerViewBottom->IsShown());
  EXPECT_FALSE(ads->bannerViewRect->IsShown()) << "hidden again before it existed";
}

TEST_F(AdsManagerTest, TheLastBannerAskedForWinsWhileTheSequenceRuns) {
  StartAds();
  // The top banner does not exist yet, so this can only be remembered. The bottom banner's request
  // must drop it, or both would be up when the sequence ends.
  ads->ShowBannerTop();
  ads->ShowBannerBottom();
  FinishSequence();
  EXPECT_FALSE(ads->bannerViewTop->IsShown());
  EXPECT_TRUE(ads->bannerViewBottom->IsShown());
}

TEST_F(AdsManagerTest, RectangleBannerSitsOneHundredEightyPixelsDownInDp) {
  // The density must be set before the rectangle is made, as its offset is worked out from it: 180
  // px at 480 dpi is 180 × 160 / 480 = 60 dp.
  application().SetScreenDpi(480.0f);
  StartAds();
  FinishSequence();
  EXPECT_EQ(ads->bannerViewRect->size(), cs::AdSize::MediumRectangle);
  EXPECT_EQ(ads->bannerViewRect->position(), cs::AdPosition::Custom);
  EXPECT_EQ(ads->bannerViewRect->xDp(), 0);
  EXPECT_EQ(ads->bannerViewRect->yDp(), 60);
  EXPECT_EQ(ads->bannerViewTop->position(), cs::AdPosition::Top);
  EXPECT_EQ(ads->bannerViewBottom->position(), cs::AdPosition::Bottom);
}

TEST_F(AdsManagerTest, ConvertPixelsToDpTruncatesAtEachDensity) {
  StartAds();
  struct Case {
    float dpi;
    int dp;
  };
  // At 160 dpi a pixel is one dp, so 180 stays 180. At 420 dpi the result is 180 / 2.625 = 68.57,
  // which must be cut to 68 and not rounded to 69.
  for (Case c : {Case{160, 180}, Case{480, 60}, Case{420, 68}}) {
    application().SetScreenDpi(c.dpi);
    EXPECT_EQ(ads->ConvertPixelsToDP(180.0f), c.dp) << c.dpi << " dpi";
  }
}

TEST_F(AdsManagerTest, CashReadsTwoHundredAndAWriteAddsToIt) {
  StartAds();
  EXPECT_EQ(ads->Cash(), 200);
  // SetCash adds to the balance instead of replacing it: 200 + 50 = 250, and the sum is what gets
  // stored.
  ads->SetCash(50);
  EXPECT_EQ(ads->Cash(), 250);
  EXPECT_EQ(prefs().GetInt(prefkeys::kGameCash), 250);
  EXPECT_EQ(prefs().GetInt(prefkeys::kTotalCash), 0) << "separate from the wallet";
}

TEST_F(AdsManagerTest, AnalyticsForwardingNamesScreensAndCustomEvents) {
  StartAds();
  ads->SetScreenName("Garage");
  auto& analytics = cs::Analytics::Of(engine);
  EXPECT_EQ(analytics.currentScreen(), "Garage");
  EXPECT_EQ(analytics.currentScreenClass(), "Active");
  ads->CustomEvent("Won");
  // The manager puts its own prefix before the name. The quotation marks are part of the search,
  // so the whole name has to match.
  EXPECT_NE(analytics.lines().back().find("\"UnknownZKMVT_Level_00_Won\""), std::string::npos);
}

TEST_F(AdsManagerTest, CanvasIsSetAndReadAndLoadSceneLeavesTheSceneAlone) {
  StartAds();
  auto* canvas = CreateGameObject("ServiceCanvas");
  ads->SetCanvas(canvas);
  EXPECT_EQ(ads->GetCanvas(), canvas);
  // Neither this name nor build index 1 is registered in this test, and both overloads must leave
  // no load pending.
  ads->LoadScene("MainMenu");
  ads->LoadScene(1);
  EXPECT_FALSE(sceneManager().loadPending());
}

TEST_F(AdsManagerTest, MediationTestSuiteOpensForTheAppAndListsEveryUnit) {
  StartAds();
  // The last ad is made 2.6 s after the start, so the units are counted only once the sequence is
  // over.
  FinishSequence();
  ads->ShowMediationTestSuite();
  EXPECT_TRUE(net->mediationTestSuiteOpen());
  EXPECT_EQ(net->CountCalls("test_suite", adunits::kAppId), 1);
  EXPECT_EQ(net->Units().size(), 14u) << "three banners, ten interstitials, the rewarded video";
}

}  // namespace
}  // namespace curbside

namespace curbside {
namespace {

// Adds nothing to the fixture; it groups the tests in which LoadScene has registered scenes to go
// to.
class AdsLoadingTest : public testing::AdsFixture {};

TEST_F(AdsLoadingTest, LoadSceneOpensTheLoadingOverlayUnderTheCanvas) {
  sceneManager().Register("Splash", 0, [](cs::Scene& s) { s.CreateGameObject("SplashRoot"); });
  sceneManager().Register("MainMenu", 1, [](cs::Scene& s) { s.CreateGameObject("MenuRoot"); });
  // Splash has to be active before StartAds, which makes the manager in whichever scene is active.
  sceneManager().LoadScene("Splash");
  Step(kFrame);
  StartAds();
  ads->Loading = LoadingTemplate::Prefab();
  cs::GameObject* canvas = CreateGameObject("Canvas");
  ads->SetCanvas(canvas);
  ads->LoadScene("MainMenu");
  // Checked before another frame runs: the overlay is attached during the LoadScene call itself.
  // The assertion also keeps GetChild(0) within range.
  ASSERT_EQ(canvas->transform().childCount(), 1u);
  EXPECT_EQ(canvas->transform().GetChild(0)->gameObject().name, LoadingTemplate::kName);
  // The overlay takes some frames to bring in the scene. The loop stops as soon as it is active
  // and gives up after 120 frames.
  for (int i = 0; i < 120 && activeScene().name() != "MainMenu"; ++i) Step(kFrame);
  EXPECT_EQ(activeScene().name(), "MainMenu");
}

TEST_F(AdsLoadingTest, WithoutACanvasTheSceneStillLoads) {
  sceneManager().Register("MainMenu", 1, [](cs::Scene& s) { s.CreateGameObject("MenuRoot"); });
  StartAds();
  // Build index 1 is MainMenu. With no canvas to hold an overlay the scene changes directly,
  // within one frame.
  ads->LoadScene(1);
  Step(kFrame);
  EXPECT_EQ(activeScene().name(), "MainMenu");
}

}  // namespace
}  // namespace curbside
