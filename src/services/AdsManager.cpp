#include "services/AdsManager.h"

#include "services/SceneLoadOverlay.h"

#include "core/PrefKeys.h"
#include "core/RemoteAddresses.h"
#include "platform/ads/Analytics.h"
#include "platform/engine/Application.h"
#include "platform/engine/InstanceSlot.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PrefTransaction.h"
#include "platform/web/WebRequests.h"
#include "services/AdUnitIds.h"
#include "services/ConsentCountries.h"
#include "services/DialogBox.h"

namespace curbside {

cs::Ref<AdsManager>& AdsManager::Instance(cs::Engine& engine) {
  return cs::InstanceSlot<AdsManager>::Of(engine);
}

namespace {
// Seconds of game time between two steps of the request sequence.
constexpr float kRequestPace = 0.2f;
// The consent question an adult gets (the age dialog's "No").
constexpr const char* kConsentHeading = "Personalised Ads";
constexpr const char* kConsentBody =
    "May we use data about how you play to show you ads that suit you? "
    "Yes: personalised ads. No: ads that are not personalised. The game is the same either way.";
}  // namespace

// Awake uses none of these settings, but Start and the routines it launches read the app
// identifier, the unit identifiers and the geolocation address, so they have to be filled in
// before Start runs. TestMode, CanvasObj and the two templates keep their defaults here and are
// left to the caller.
AdsManager* AdsManager::CreateIn(cs::Scene& scene) {
  auto* ads = scene.CreateGameObject("AdsManager")->AddComponent<AdsManager>();
  // The fields own their text, and std::string does not convert from a string_view implicitly.
  auto s = [](std::string_view v) { return std::string(v); };
  ads->admobAppId = s(adunits::kAppId);
  ads->admobBannerBottomId = s(adunits::kBannerBottom);
  ads->admobBannerTopId = s(adunits::kBannerTop);
  ads->admobBannerRectId = s(adunits::kBannerRect);
  ads->onLoadingInterstitialId = s(adunits::kOnLoading);
  ads->onHomeInterstitialId = s(adunits::kOnHome);
  ads->onNextInterstitialId = s(adunits::kOnNext);
  ads->onReplayInterstitialId = s(adunits::kOnReplay);
  ads->onPauseInterstitialId = s(adunits::kOnPause);
  ads->onGameFailInterstitialId = s(adunits::kOnGameFail);
  ads->onGameCompleteInterstitialId = s(adunits::kOnGameComplete);
  ads->onMoreGamesInterstitialId = s(adunits::kOnMoreGames);
  ads->onExitInterstitialId = s(adunits::kOnExit);
  ads->onSettingsInterstitialId = s(adunits::kOnSettings);
  ads->admobRewardBasedVideoAdId = s(adunits::kRewardedVideo);
  ads->testBannerId = s(adunits::kTestBanner);
  ads->testInterstitialId = s(adunits::kTestInterstitial);
  ads->testRewardedVideoId = s(adunits::kTestRewardedVideo);
  ads->geolocationUrl = s(remote::kGeolocation);
  return ads;
}

// ---- Lifecycle ----

void AdsManager::Awake() {
  if (Instance(engine()) && Instance(engine()).Get() != this) {
    // A later scene's copy: the first manager keeps its banners and handles.
    isCopy_ = true;
    Destroy(&gameObject());
    return;
  }
  Instance(engine()) = this;
  DontDestroyOnLoad(gameObject());
}

void AdsManager::Start() {
  if (isCopy_) return;
  network_ = &cs::AdNetwork::Of(engine());
  network_->Initialize(admobAppId);
  ApplyFrequencyCap();
  // The consent check goes out before the first ad request; requests made
  // before an answer is stored are not personalised.
  if (runStartupPrompts) StartCoroutine(StartupPrompts());
  StartCoroutine(RequestSequence());
  StartAnalytics();
}

void AdsManager::OnDestroy() {
  if (isCopy_) return;
  if (Instance(engine()).Get() == this) Instance(engine()).Reset();
  // The shared rewarded video belongs to the network, which may outlive this
  // manager: take every attachment of ours off it.
  if (rewardBasedVideo) {
    while (
        rewardBasedVideo->OnAdRewarded.Remove(this, &AdsManager::RewardBasedVideo_OnAdRewarded)) {
    }
    while (rewardBasedVideo->OnAdClosed.Remove(this, &AdsManager::RewardedVideo_OnAdClosed)) {
    }
  }
  // Handles made here die with the manager unless someone else holds one.
  for (auto* h :
       {&onLoadingInterstitial, &onHomeInterstitial, &onNextInterstitial, &onReplayInterstitial,
        &onPauseInterstitial, &onGameFailInterstitial, &onGameCompleteInterstitial,
        &onMoreGamesInterstitial, &onExitInterstitial, &onSettingsInterstitial})
    if (*h) {
      (*h)->OnAdClosed.Remove(this, &AdsManager::Interstitial_OnAdClosed);
      (*h)->OnAdLoaded.Remove(this, &AdsManager::Interstitial_OnAdLoaded);
    }
  for (auto* b : {&bannerViewBottom, &bannerViewTop, &bannerViewRect})
    if (*b) {
      (*b)->OnAdLoaded.Remove(this, &AdsManager::HandleOnAdLoaded);
      (*b)->OnAdClosed.Remove(this, &AdsManager::HandleOnAdClosed);
      (*b)->OnAdFailedToLoad.Remove(this, &AdsManager::HandleOnAdFailedToLoad);
    }
}

void AdsManager::StartAnalytics() {
  cs::Analytics& analytics = cs::Analytics::Of(engine());
  // A player who refused the IP permission is not collected, at any start.
  const bool refused = prefs().GetString(prefkeys::kIpPermission, "") == "false";
  analytics.SetAnalyticsCollectionEnabled(!refused);
  if (refused) cs::Log::Info("analytics: off, the player refused the IP permission");
  analytics.SetUserProperty(cs::Analytics::kUserPropertySignUpMethod, "Google");
  analytics.SetMinimumSessionDuration(10.0);
  analytics.SetSessionTimeoutDuration(30.0 * 60.0);
  analytics.LogEvent(cs::Analytics::kEventLogin);
}

// The steps are spread out so that the loads do not all start in one frame. Counted from the
// start: bottom banner at 0 s, top at 0.2, rectangle at 0.4, rewarded video at 0.6, then the ten
// interstitials from 0.8 to 0.8 + 9 * 0.2 = 2.6 s.
cs::Routine AdsManager::RequestSequence() {
  // Each banner is hidden 0.2 s after its request unless a screen has asked
  // for it since the sequence began (the menu opens before the top banner's
  // turn): that one stays shown and appears once it has loaded.
  RequestBannerBottom();
  co_await cs::WaitForSeconds{kRequestPace};
  if (!bottomWanted_) HideBannerBottom();
  RequestBannerTop();
  co_await cs::WaitForSeconds{kRequestPace};
  if (!topWanted_) HideBannerTop();
  RequestBannerRectangle();
  co_await cs::WaitForSeconds{kRequestPace};
  if (!rectWanted_) HideBannerRectangle();
  RequestRewardedVideo();
  co_await cs::WaitForSeconds{kRequestPace};
  struct Step {
    std::shared_ptr<cs::InterstitialAd>* handle;
    const std::string* unit;
  };
  // The table holds pointers to the manager's own members, so RequestInterstitial fills the very
  // handles that the placements read. It stays in the routine's frame across the waits. The order
  // here decides how early a placement can have an ad.
  const Step steps[] = {
      {&onLoadingInterstitial, &onLoadingInterstitialId},
      {&onHomeInterstitial, &onHomeInterstitialId},
      {&onNextInterstitial, &onNextInterstitialId},
      {&onReplayInterstitial, &onReplayInterstitialId},
      {&onPauseInterstitial, &onPauseInterstitialId},
      {&onGameFailInterstitial, &onGameFailInterstitialId},
      {&onGameCompleteInterstitial, &onGameCompleteInterstitialId},
      {&onMoreGamesInterstitial, &onMoreGamesInterstitialId},
      {&onExitInterstitial, &onExitInterstitialId},
      {&onSettingsInterstitial, &onSettingsInterstitialId},
  };
  constexpr int kSteps = static_cast<int>(std::size(steps));
  for (int i = 0; i < kSteps; ++i) {
    RequestInterstitial(*steps[i].handle, *steps[i].unit);
    // No wait after the last step: there is nothing left to pace.
    if (i + 1 < kSteps) co_await cs::WaitForSeconds{kRequestPace};
  }
}

// ---- Placements ----

void AdsManager::ApplyFrequencyCap() {
  if (!network_ || !prefs().HasKey(prefkeys::kFullScreenAdGap)) return;
  const int gap = prefs().GetInt(prefkeys::kFullScreenAdGap, 60);
  if (network_->frequencyCap() != gap) network_->SetFrequencyCap(gap);
}

void AdsManager::Placement(std::string_view name,
                           std::shared_ptr<cs::InterstitialAd>& interstitial) {
  // The settings may have arrived since the last placement.
  ApplyFrequencyCap();
  // A capped placement still asks for its ad, so it is ready once the gap is over.
  const bool loaded = HasInterstitial(interstitial);
  const bool capped = loaded && network_ && network_->FrequencyCapped();
  const bool ready = loaded && !capped;
  if (ready) ShowAdmobInterstetials(interstitial);
  std::vector<cs::EventField> fields{{"placement", std::string(name)}, {"shown", ready}};
  if (capped) fields.push_back({"capped", true});
  Emit("ad_placement", fields);
}

// The ten placements differ only in the reported name and the handle. A handle is empty until its
// turn in RequestSequence: the home one is created about 1.0 s after the start, so a press on Home
// before that reports shown as false and starts no load.
void AdsManager::OnLoading() {
  Placement("OnLoading", onLoadingInterstitial);
}
void AdsManager::OnHomeButton() {
  Placement("OnHomeButton", onHomeInterstitial);
}
void AdsManager::OnNextButton() {
  Placement("OnNextButton", onNextInterstitial);
}
void AdsManager::OnReplayButton() {
  Placement("OnReplayButton", onReplayInterstitial);
}
void AdsManager::OnGamePause() {
  Placement("OnGamePause", onPauseInterstitial);
}
void AdsManager::OnGameFail() {
  Placement("OnGameFail", onGameFailInterstitial);
}
void AdsManager::OnGameComplete() {
  Placement("OnGameComplete", onGameCompleteInterstitial);
}
void AdsManager::OnMoreGames() {
  Placement("OnMoreGames", onMoreGamesInterstitial);
}
void AdsManager::OnExitScreen() {
  Placement("OnExitScreen", onExitInterstitial);
}
void AdsManager::OnSettingsScreen() {
  Placement("OnSettingsScreen", onSettingsInterstitial);
}

// ---- Interstitials ----

bool AdsManager::HasInterstitial(std::shared_ptr<cs::InterstitialAd>& interstitial) {
  // An empty handle means the request sequence has not reached this placement yet.
  if (!interstitial) return false;
  // Asking also has an effect: an ad that is not loaded is requested again with the shared
  // request. The result is the state right after that call, so it is false while the load is still
  // under way.
  if (!interstitial->IsLoaded() && interstitialRequest) interstitial->LoadAd(*interstitialRequest);
  return interstitial->IsLoaded();
}

void AdsManager::ShowAdmobInterstetials(std::shared_ptr<cs::InterstitialAd>& interstitial) {
  if (!interstitial) return;
  if (interstitial->IsLoaded()) interstitial->Show();
  // The close notice does not say which ad closed, so the handle is kept for
  // Interstitial_OnAdClosed. Notices arrive between frames, which makes setting it after Show
  // early enough. It is also set when the ad was not loaded and nothing was shown.
  adServed = interstitial;
}

// Creates a new handle in the caller's variable and replaces the one request that all
// interstitials share. After the full sequence that is the request built for the settings
// placement, and reloads of the other nine use it too.
void AdsManager::RequestInterstitial(std::shared_ptr<cs::InterstitialAd>& interstitialAd,
                                     const std::string& interstialAdId) {
  if (!network_) return;
  interstitialAd = network_->CreateInterstitial(TestMode ? testInterstitialId : interstialAdId);
  // Attached before LoadAd so that no notice of this load can be missed.
  interstitialAd->OnAdClosed.Add(this, &AdsManager::Interstitial_OnAdClosed);
  interstitialAd->OnAdLoaded.Add(this, &AdsManager::Interstitial_OnAdLoaded);
  interstitialRequest = BuildAdRequest();
  interstitialAd->LoadAd(*interstitialRequest);
}

// Reads interstitialRequest at the time of the close, so a consent answer given since the ad was
// loaded already applies to the next one.
void AdsManager::Interstitial_OnAdClosed() {
  if (interstitialRequest && adServed) adServed->LoadAd(*interstitialRequest);
}

// Nothing to do on a load: placements ask IsLoaded when they need an ad.
void AdsManager::Interstitial_OnAdLoaded() {}

// ---- Banners ----

void AdsManager::AttachBannerHandlers(cs::BannerView& banner) {
  banner.OnAdLoaded.Add(this, &AdsManager::HandleOnAdLoaded);
  banner.OnAdClosed.Add(this, &AdsManager::HandleOnAdClosed);
  banner.OnAdFailedToLoad.Add(this, &AdsManager::HandleOnAdFailedToLoad);
}

// The bottom banner's turn in the sequence. The handlers go on before the load so that its outcome
// is logged, and the final test carries out a ShowBannerBottom that came before the banner
// existed. The top and rectangle versions follow the same order.
void AdsManager::RequestBannerBottom() {
  if (!network_) return;
  bannerViewBottom = network_->CreateBannerView(TestMode ? testBannerId : admobBannerBottomId,
                                                cs::AdSize::Banner, cs::AdPosition::Bottom);
  bannerRequestBottom = BuildAdRequest();
  AttachBannerHandlers(*bannerViewBottom);
  bannerViewBottom->LoadAd(*bannerRequestBottom);
  if (bottomWanted_) bannerViewBottom->Show();
}

void AdsManager::RequestBannerTop() {
  if (!network_) return;
  bannerViewTop = network_->CreateBannerView(TestMode ? testBannerId : admobBannerTopId,
                                             cs::AdSize::Banner, cs::AdPosition::Top);
  bannerRequestTop = BuildAdRequest();
  AttachBannerHandlers(*bannerViewTop);
  bannerViewTop->LoadAd(*bannerRequestTop);
  if (topWanted_) bannerViewTop->Show();
}

void AdsManager::RequestBannerRectangle() {
  if (!network_) return;
  // Placed by coordinates instead of a named position: x is 0 and y is 180 pixels converted to
  // density-independent units. At 320 dpi that is 180 / (320 / 160) = 90.
  bannerViewRect =
      network_->CreateBannerView(TestMode ? testBannerId : admobBannerRectId,
                                 cs::AdSize::MediumRectangle, 0, ConvertPixelsToDP(180.0f));
  bannerRequestRect = BuildAdRequest();
  AttachBannerHandlers(*bannerViewRect);
  bannerViewRect->LoadAd(*bannerRequestRect);
  if (rectWanted_) bannerViewRect->Show();
}

void AdsManager::HandleOnAdLoaded() {
  cs::Log::Debug("ads: banner loaded");
}
void AdsManager::HandleOnAdClosed() {
  cs::Log::Info("ads: banner closed");
}
void AdsManager::HandleOnAdFailedToLoad(const std::string& reason) {
  cs::Log::Info("ads: banner failed to load: {}", reason);
}

// A show asked for before its banner exists is remembered (…Wanted_) and
// done when the request sequence creates the banner; a hide forgets it.

void AdsManager::ShowBannerBottom() {
  // Top and bottom banners exclude each other. Hiding the top one also clears topWanted_, so if a
  // screen asked for the top banner before it existed and then for the bottom one, only the bottom
  // one appears when the sequence creates them.
  HideBannerTop();
  bottomWanted_ = true;
  if (bannerViewBottom) bannerViewBottom->Show();
}

void AdsManager::ShowBannerTop() {
  HideBannerBottom();
  topWanted_ = true;
  if (bannerViewTop) bannerViewTop->Show();
}

void AdsManager::ShowBannerRectangle() {
  // Independent of the other two banners: the rectangle can be up together with either.
  rectWanted_ = true;
  if (bannerViewRect) bannerViewRect->Show();
}

void AdsManager::HideBannerRectangle() {
  rectWanted_ = false;
  if (bannerViewRect) bannerViewRect->Hide();
}

void AdsManager::HideBannerTop() {
  // Cleared even when there is no banner yet; otherwise RequestBannerTop would later show a banner
  // that the screen has already given up. The other two hide methods rely on the same rule.
  topWanted_ = false;
  if (bannerViewTop) bannerViewTop->Hide();
}

void AdsManager::HideBannerBottom() {
  bottomWanted_ = false;
  if (bannerViewBottom) bannerViewBottom->Hide();
}

std::vector<cs::Rect> AdsManager::ShownBannerAreas() const {
  std::vector<cs::Rect> areas;
  for (const auto* b : {&bannerViewBottom, &bannerViewTop, &bannerViewRect})
    if (*b)
      if (auto area = (*b)->ScreenArea()) areas.push_back(*area);
  return areas;
}

int AdsManager::ConvertPixelsToDP(float pixels) const {
  const float dpi = application().screenDpi();
  return static_cast<int>(pixels / (dpi / 160.0f));
}

// ---- Rewarded video ----

void AdsManager::RequestRewardedVideo() {
  if (!network_) return;
  // Kept as a member because HasRewardedVideo and the close notice reuse it for reloads, and both
  // skip the reload while it is empty.
  rewardedRequest = BuildAdRequest();
  rewardBasedVideo = network_->RewardBasedVideo();
  // Tells IsRewardedVideoShowing when a video has gone, with or without its
  // reward, and loads the next video.
  rewardBasedVideo->OnAdClosed.Add(this, &AdsManager::RewardedVideo_OnAdClosed);
  rewardBasedVideo->LoadAd(*rewardedRequest,
                           TestMode ? testRewardedVideoId : admobRewardBasedVideoAdId);
}

bool AdsManager::HasRewardedVideo() {
  if (!rewardBasedVideo) return false;
  // Reloads use the configured unit, also in TestMode.
  if (!rewardBasedVideo->IsLoaded() && rewardedRequest)
    rewardBasedVideo->LoadAd(*rewardedRequest, admobRewardBasedVideoAdId);
  return rewardBasedVideo->IsLoaded();
}

void AdsManager::ShowRewardedVideo(RewardType rewardType, int rewardAmount) {
  if (!rewardBasedVideo || !rewardBasedVideo->IsLoaded()) return;
  _rewardType = rewardType;
  _rewardValue = rewardAmount;
  rewardBasedVideo->OnAdRewarded.Add(this, &AdsManager::RewardBasedVideo_OnAdRewarded);
  rewardedShowing_ = true;
  rewardBasedVideo->Show();
  Emit("rewarded_video", {{"type", std::string(ToString(rewardType))},
                          {"amount", static_cast<std::int64_t>(rewardAmount)}});
}

void AdsManager::RewardBasedVideo_OnAdRewarded(const cs::AdReward& /*reward*/) {
  if (rewardBasedVideo)
    rewardBasedVideo->OnAdRewarded.Remove(this, &AdsManager::RewardBasedVideo_OnAdRewarded);
  Emit("reward_earned",
       {{"type", std::string(ToString(_rewardType))},
        {"amount", static_cast<std::int64_t>(_rewardValue)},
        {"listeners", static_cast<std::int64_t>(OnRewardedVideoCallBack.Count())}});
  if (!OnRewardedVideoCallBack.Empty())
    OnRewardedVideoCallBack.Invoke(RewardVideoResults::Completed, _rewardType, _rewardValue);
}

void AdsManager::RewardedVideo_OnAdClosed() {
  rewardedShowing_ = false;
  // An ad SDK expects the next video to be loaded once one has closed,
  // watched or not: otherwise a screen that never asks HasRewardedVideo
  // (the menu's free cash) would find nothing to show on its next press.
  // Like every reload, it uses the configured unit.
  if (rewardBasedVideo && rewardedRequest)
    rewardBasedVideo->LoadAd(*rewardedRequest, admobRewardBasedVideoAdId);
}

// ---- Cash, scenes, canvas ----

int AdsManager::Cash() const {
  return prefs().GetInt(prefkeys::kGameCash, 200);
}

void AdsManager::SetCash(int value) {
  prefs().SetInt(prefkeys::kGameCash, value + Cash());
}

void AdsManager::LoadScene(const std::string& sceneName) {
  ShowLoading([&](SceneLoadOverlay& overlay) { overlay.LoadScene(sceneName); },
              [&] { sceneManager().LoadScene(sceneName); });
}

void AdsManager::LoadScene(int sceneIndex) {
  ShowLoading([&](SceneLoadOverlay& overlay) { overlay.LoadScene(sceneIndex); },
              [&] { sceneManager().LoadScene(sceneIndex); });
}

void AdsManager::ShowLoading(const std::function<void(SceneLoadOverlay&)>& begin,
                             const std::function<void()>& withoutOverlay) {
  // A copy of the loading template begins the load, then goes under the
  // canvas, keeping its own layout. Without the template or a canvas the
  // scene still loads, only without the overlay.
  if (!Loading.build || !CanvasObj) {
    cs::Log::Info("AdsManager: no loading template or canvas; loading without the overlay");
    withoutOverlay();
    return;
  }
  cs::GameObject* copy = Instantiate(Loading);
  if (auto* overlay = copy->GetComponent<SceneLoadOverlay>()) begin(*overlay);
  copy->transform().SetParent(&CanvasObj->transform(), false);
}

// ---- Consent, IP permission and rating ----

cs::AdRequestPtr AdsManager::BuildAdRequest() {
  auto request = std::make_shared<cs::AdRequest>(*network_->BuildRequest());
  request->nonPersonalized = !PersonalisedAds();
  cs::Log::Debug("ads: request {} {}", request->serial,
                 request->nonPersonalized ? "non-personalised" : "personalised");
  return request;
}

void AdsManager::RefreshAdRequests() {
  if (!network_) return;
  // Every ad from now on carries the answer: the banners load again at
  // once, and so do the full-screen ads that wait loaded with the old
  // request. One loading or not loaded takes the new request at its next
  // load (HasInterstitial, HasRewardedVideo).
  const std::pair<std::shared_ptr<cs::BannerView>*, cs::AdRequestPtr*> banners[] = {
      {&bannerViewBottom, &bannerRequestBottom},
      {&bannerViewTop, &bannerRequestTop},
      {&bannerViewRect, &bannerRequestRect}};
  for (const auto& [view, request] : banners)
    if (*view) {
      *request = BuildAdRequest();
      (*view)->LoadAd(**request);
    }
  if (interstitialRequest) {
    interstitialRequest = BuildAdRequest();
    for (auto* h :
         {&onLoadingInterstitial, &onHomeInterstitial, &onNextInterstitial, &onReplayInterstitial,
          &onPauseInterstitial, &onGameFailInterstitial, &onGameCompleteInterstitial,
          &onMoreGamesInterstitial, &onExitInterstitial, &onSettingsInterstitial})
      if (*h && (*h)->IsLoaded()) (*h)->LoadAd(*interstitialRequest);
  }
  if (rewardedRequest) {
    rewardedRequest = BuildAdRequest();
    if (rewardBasedVideo && rewardBasedVideo->IsLoaded())
      rewardBasedVideo->LoadAd(*rewardedRequest, rewardBasedVideo->unitId());
  }
}

bool AdsManager::PersonalisedAds() const {
  return prefs().GetString(prefkeys::kUserConsent, "") == "True";
}

bool AdsManager::ConsentSettled() const {
  if (prefs().GetString(prefkeys::kConsentReceived, "false") != "false") return true;
  return !countryCode.empty() && !ConsentCountries::Contains(countryCode);
}

cs::Routine AdsManager::StartupPrompts() {
  StartCoroutine(CheckConsent());
  co_await cs::WaitUntil{[this] {
    return consentCheckDone_ && !OpenDialog(curbside::DialogBox::kAge) &&
           !OpenDialog(curbside::DialogBox::kConsent) && !holdPrompts;
  }};
  // An unknown country (a failed lookup) settles nothing: no prompt then.
  if (ConsentSettled()) ShowIPPermissionPopUp();
  if (OpenDialog(curbside::DialogBox::kIpPermission))
    co_await cs::WaitUntil{[this] { return !OpenDialog(curbside::DialogBox::kIpPermission); }};
  startupPromptsDone_ = true;
}

cs::Routine AdsManager::CheckConsent() {
  struct Lookup {
    bool done = false;
    cs::WebReply reply;
  };
  auto lookup = std::make_shared<Lookup>();
  cs::WebRequestOptions options;
  options.maxBytes = 16 * 1024;
  cs::WebRequests::Of(engine()).Get(
      geolocationUrl, *this,
      [lookup](const cs::WebReply& r) {
        lookup->reply = r;
        lookup->done = true;
      },
      options);
  // Named, so the wait copies it: a condition that owns something must not
  // be a temporary of the co_await (see WaitUntil).
  auto replied = [lookup] { return lookup->done; };
  co_await cs::WaitUntil{replied};
  const cs::WebReply& r = lookup->reply;
  if (r.ok200() && !r.body.empty()) {
    const auto code = ConsentCountries::ReadCountryCode(r.body);
    if (!code) {
      // A reply without a usable country code ends the check, no dialog.
      cs::Log::Info("consent: the geolocation reply has no two-letter countryCode");
      consentCheckDone_ = true;
      co_return;
    }
    countryCode = *code;
    cs::Log::Info("consent: country {}", countryCode);
  } else {
    cs::Log::Info("consent: geolocation lookup failed ({}); country stays '{}'",
                  r.ok() ? "status " + std::to_string(r.status) : r.error, countryCode);
  }
  // The age question waits while the prompts are held (the splash, the intro).
  if (holdPrompts) co_await cs::WaitUntil{[this] { return !holdPrompts; }};
  StartConsent();
  consentCheckDone_ = true;
}

void AdsManager::StartConsent() {
  if (!ConsentCountries::Contains(countryCode)) return;
  if (prefs().GetString(prefkeys::kConsentReceived, "false") == "false") ShowAgePopUp();
}

// Skips both tests of StartConsent, so a player who has already answered, or whose country is not
// listed, can still be asked.
void AdsManager::AskConsent() {
  ShowAgePopUp();
}

curbside::DialogBox* AdsManager::OpenDialog(const std::string& popUpName) const {
  auto it = dialogs_.find(popUpName);
  if (it == dialogs_.end() || !it->second) return nullptr;
  curbside::DialogBox* d = it->second.Get();
  // A dialog marked for destruction counts as closed although its object still exists, so a dialog
  // of the same name can be opened again in that frame.
  return d->gameObject().IsPendingDestroy() ? nullptr : d;
}

curbside::DialogBox* AdsManager::BuildDialog(const std::string& popUpName) {
  if (OpenDialog(popUpName)) {
    cs::Log::Info("AdsManager: the '{}' dialog is already open", popUpName);
    return nullptr;
  }
  if (!DialogBox || !CanvasObj) {
    cs::Log::Info("AdsManager: no dialog template or canvas; '{}' not shown", popUpName);
    return nullptr;
  }
  // Under the canvas keeping the template's own layout, in the canvas's
  // (persistent) scene, so a scene load does not take it away.
  cs::GameObject* copy = Instantiate(DialogBox, &CanvasObj->transform());
  auto* dialog = copy->GetComponent<curbside::DialogBox>();
  if (!dialog) {
    cs::Log::Warning("AdsManager: the dialog template has no DialogBox; '{}' not shown", popUpName);
    Destroy(copy);
    return nullptr;
  }
  copy->name = popUpName;
  dialogs_[popUpName] = dialog;
  if (popUpName != curbside::DialogBox::kRateUs) otherDialogShown_ = true;
  Emit("dialog_opened", {{"name", popUpName}});
  return dialog;
}

void AdsManager::ShowAgePopUp() {
  if (auto* d = BuildDialog(curbside::DialogBox::kAge))
    d->SetPopUpDetails(curbside::DialogBox::kAge, "Age Verification", "Yes", "No",
                       "Are you under 16?", nullptr, "");
}

void AdsManager::ShowConsentPopup() {
  if (auto* d = BuildDialog(curbside::DialogBox::kConsent))
    d->SetPopUpDetails(curbside::DialogBox::kConsent, kConsentHeading, "Yes", "No", kConsentBody,
                       nullptr, "");
}

void AdsManager::SetConsent(bool _consent) {
  {
    // The answer and the mark that it was given reach the store together.
    cs::PrefTransaction together(prefs());
    prefs().SetString(prefkeys::kUserConsent, _consent ? "True" : "False");
    prefs().SetString(prefkeys::kConsentReceived, "true");
  }
  cs::Log::Info("consent: stored {}; ads from now on are {}", _consent ? "True" : "False",
                _consent ? "personalised" : "non-personalised");
  RefreshAdRequests();
}

void AdsManager::ShowIPPermissionPopUp() {
  // Either answer is kept: the player is asked once.
  const std::string answered = prefs().GetString(prefkeys::kIpPermission, "");
  if (answered == "true" || answered == "false") return;
  if (auto* d = BuildDialog(curbside::DialogBox::kIpPermission))
    d->SetPopUpDetails(
        curbside::DialogBox::kIpPermission, "User Permissions..!", "Yes", "No",
        "We are collecting your ip address for analytics purpose, Do you want us to allow this?",
        nullptr, "");
}

void AdsManager::IPPermissionResult(bool permission) {
  const char* answer = permission ? "true" : "false";
  prefs().SetString(prefkeys::kIpPermission, answer);
  // The answer given, not always "true".
  prefs().SetString(prefkeys::kPermissionGranted, answer);
  // Obeyed at once: No stops the analytics collection (and at every start).
  cs::Analytics::Of(engine()).SetAnalyticsCollectionEnabled(permission);
  cs::Log::Info("analytics: collection {} by the player's IP permission answer",
                permission ? "on" : "off");
}

void AdsManager::ShowRateUsPopUp() {
  if (prefs().GetString(prefkeys::kRateUsClicked, "") == "true") return;
  if (auto* d = BuildDialog(curbside::DialogBox::kRateUs))
    d->SetPopUpDetails(curbside::DialogBox::kRateUs, "Will you Rate Us?", "Yes", "No",
                       "You might have liked our game, tap on YES and give us a review.", nullptr,
                       "");
}

void AdsManager::ShowPopUp(const std::string& popUpName, const std::string& heading,
                           const std::string& positiveButtonText,
                           const std::string& negativeButtonText, const std::string& instruction,
                           const cs::Sprite* image) {
  auto* d = BuildDialog(popUpName);
  if (!d) return;
  // The order of the tests decides the mixed cases. With both texts empty, the first test fails
  // and the second gives the heading-only form. With a negative text but no instruction the
  // heading-only form is used as well, and the negative text is dropped.
  if (negativeButtonText.empty() && !instruction.empty())
    d->SetPopUpDetails(popUpName, heading, positiveButtonText, instruction, image);
  else if (instruction.empty())
    d->SetPopUpDetails(popUpName, heading, positiveButtonText, image);
  else
    d->SetPopUpDetails(popUpName, heading, positiveButtonText, negativeButtonText, instruction,
                       image, "");
}

// ---- Mediation test screen and analytics ----

void AdsManager::ShowMediationTestSuite() {
  // Does nothing before Start has set network_.
  if (network_) network_->OpenMediationTestSuite(admobAppId);
}

void AdsManager::SetScreenName(const std::string& _name) {
  cs::Analytics::Of(engine()).SetCurrentScreen(_name, "Active");
}

// The level part is a fixed "00", so the title "Win" is logged as UnknownZKMVT_Level_00_Win.
void AdsManager::CustomEvent(const std::string& title) {
  cs::Analytics::Of(engine()).LogEvent(std::string("UnknownZKMVT_Level_") + "00" + "_" + title);
}

}  // namespace curbside
