#pragma once
#include <functional>
// The game's advertising service: initialises the ad network and the
// analytics, requests three banners, the rewarded video and one interstitial
// per placement in a paced sequence (13 waits of 0.2 s of game time, about
// 2.6 s in all), shows a placement's interstitial when it is ready and
// otherwise asks for it again, plays rewarded videos (loading the next one
// when a video closes) and reports their rewards to the listeners of
// OnRewardedVideoCallBack. It grants nothing:
// the screen that asked for a video grants the reward in its listener.
//
// Lifetime: the first manager to wake publishes itself in Instance (its
// engine's, a cs::InstanceSlot) and survives every scene load; a later copy destroys its own object
// and does nothing more. Handles, requests and listeners live as long as the manager. Callers test
// Instance and skip their ad step without one.
//
// Main thread only: the network delivers its notices between frames.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/AdNetwork.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "services/AdsPlacement.h"
#include "services/RewardType.h"
#include "services/RewardVideoResults.h"

namespace cs {
class Engine;
class Scene;
struct Sprite;
}  // namespace cs

namespace curbside {
class DialogBox;
class SceneLoadOverlay;
}  // namespace curbside

namespace curbside {

class AdsManager : public cs::Component, public AdsPlacement {
 public:
  // A rewarded-video listener: (outcome, the type asked for, the amount asked for).
  using OnRewardedVideo = void(RewardVideoResults _result, RewardType _rewardType,
                               int _valueOfReward);
  using RewardedVideoEvent = cs::Event<RewardVideoResults, RewardType, int>;

  static cs::Ref<AdsManager>& Instance(cs::Engine& engine);

  // --- Per-object settings (AdsManager::CreateIn sets them from AdUnitIds.h) ---
  bool TestMode = false;
  cs::Ref<cs::GameObject> CanvasObj;
  cs::Prefab DialogBox;
  cs::Prefab Loading;
  std::string admobAppId;
  std::string admobBannerBottomId, admobBannerTopId, admobBannerRectId;
  std::string onLoadingInterstitialId, onHomeInterstitialId, onNextInterstitialId,
      onReplayInterstitialId, onPauseInterstitialId, onGameFailInterstitialId,
      onGameCompleteInterstitialId, onMoreGamesInterstitialId, onExitInterstitialId,
      onSettingsInterstitialId;
  std::string admobRewardBasedVideoAdId;
  // The ad network's test units that TestMode uses instead of the ones above.
  std::string testBannerId, testInterstitialId, testRewardedVideoId;
  // The IP-geolocation service's JSON address (remote::kGeolocation).
  std::string geolocationUrl;
  // Start-up prompts: the consent check when the manager starts, then the
  // IP-permission prompt once consent is settled. Off for a scene that
  // wants neither.
  bool runStartupPrompts = true;
  // While set, the start-up prompts wait (the lookup still goes out): the
  // first scene sets it so that no prompt opens over the splash, and the
  // main menu's intro clears it once no cut-scene plays, so the prompts
  // never stack over the intro.
  bool holdPrompts = false;

  // --- Consent: empty until a geolocation lookup gives a country ---
  std::string countryCode;
  // The main menu's rating prompt has been shown in this run.
  bool rateUsAskedThisRun = false;

  // --- Run-time state: empty until the request sequence makes it ---
  std::shared_ptr<cs::InterstitialAd> onLoadingInterstitial, onHomeInterstitial, onNextInterstitial,
      onReplayInterstitial, onPauseInterstitial, onGameFailInterstitial, onGameCompleteInterstitial,
      onMoreGamesInterstitial, onExitInterstitial, onSettingsInterstitial;
  std::shared_ptr<cs::BannerView> bannerViewBottom, bannerViewTop, bannerViewRect;
  cs::AdRequestPtr bannerRequestBottom, bannerRequestTop, bannerRequestRect;
  // The request of the latest interstitial request; every reload reuses it.
  cs::AdRequestPtr interstitialRequest;
  // The handle last passed to ShowAdmobInterstetials: reloaded on a close.
  std::shared_ptr<cs::InterstitialAd> adServed;

  // Rewarded video.
  std::shared_ptr<cs::RewardBasedVideoAd> rewardBasedVideo;
  cs::AdRequestPtr rewardedRequest;
  RewardType _rewardType = RewardType::Cash;
  int _rewardValue = 0;
  // Listeners in registration order; one Remove takes away one registration.
  // The manager never removes a listener.
  RewardedVideoEvent OnRewardedVideoCallBack;

  // The scene object that carries a manager with the game's ad settings.
  static AdsManager* CreateIn(cs::Scene& scene);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Placements.
  void OnLoading() override;
  void OnHomeButton() override;
  void OnNextButton() override;
  void OnReplayButton() override;
  void OnGamePause() override;
  void OnGameFail() override;
  void OnGameComplete() override;
  void OnMoreGames() override;
  void OnExitScreen() override;
  void OnSettingsScreen() override;

  // Interstitials.
  bool HasInterstitial(std::shared_ptr<cs::InterstitialAd>& interstitial);
  void ShowAdmobInterstetials(std::shared_ptr<cs::InterstitialAd>& interstitial);
  void RequestInterstitial(std::shared_ptr<cs::InterstitialAd>& interstitialAd,
                           const std::string& interstialAdId);
  void Interstitial_OnAdClosed();
  void Interstitial_OnAdLoaded();

  // Banners.
  void ShowBannerTop();
  void ShowBannerBottom();
  void ShowBannerRectangle();
  void HideBannerRectangle();
  void HideBannerTop();
  void HideBannerBottom();
  // The screen areas the shown banners take now (screen pixels, y up), as
  // the ad network reports them; none before the banners exist.
  std::vector<cs::Rect> ShownBannerAreas() const;
  // Pixels to density-independent units at the screen's density, truncated.
  int ConvertPixelsToDP(float pixels) const;

  // Rewarded video.
  bool HasRewardedVideo();
  void ShowRewardedVideo(RewardType rewardType, int rewardAmount);
  void RewardBasedVideo_OnAdRewarded(const cs::AdReward& reward);
  // Between a show and the video's closed notice. The manager reports no
  // early close; screens read this to know that a video they asked for has
  // ended without a reward.
  bool IsRewardedVideoShowing() const { return rewardedShowing_; }

  // The separate "GameCash" balance (default 200). Setting adds to it.
  int Cash() const;
  void SetCash(int value);

  void LoadScene(const std::string& sceneName);
  void LoadScene(int sceneIndex);
  void SetCanvas(cs::GameObject* obj) { CanvasObj = obj; }
  // Opens a copy of the loading template that runs `begin`; without one,
  // `withoutOverlay` loads the scene directly.
  void ShowLoading(const std::function<void(SceneLoadOverlay&)>& begin,
                   const std::function<void()>& withoutOverlay);
  cs::GameObject* GetCanvas() const { return CanvasObj.Get(); }

  // --- Consent, IP permission and rating prompts ---
  // Timed routine: the geolocation lookup, then StartConsent.
  cs::Routine CheckConsent();
  // The age question if the country needs consent and none is stored.
  void StartConsent();
  // The age question, unconditionally.
  void AskConsent();
  void ShowAgePopUp();
  // The consent question itself (the age dialog's "No": an adult).
  void ShowConsentPopup();
  void SetConsent(bool _consent);
  void ShowIPPermissionPopUp();
  void IPPermissionResult(bool permission);
  void ShowRateUsPopUp();
  // A general dialog: one button with a body when there is no negative
  // text, heading only without a body, otherwise two buttons.
  void ShowPopUp(const std::string& popUpName, const std::string& heading,
                 const std::string& positiveButtonText, const std::string& negativeButtonText,
                 const std::string& instruction, const cs::Sprite* image = nullptr);
  // The open dialog of that name, null when none is.
  curbside::DialogBox* OpenDialog(const std::string& popUpName) const;
  // Ad requests are personalised only when "UserConsent" is "True".
  bool PersonalisedAds() const;
  // Consent needs no more asking: it is stored, or the country is known
  // and not one that asks.
  bool ConsentSettled() const;
  // Set once CheckConsent has finished its lookup (whatever the result).
  bool consentCheckDone() const { return consentCheckDone_; }
  // The start-up prompts are over: asked and answered, or nothing to ask
  // (at once without them).
  bool startupPromptsDone() const { return startupPromptsDone_ || !runStartupPrompts; }
  // A dialog other than the rating prompt has opened in this run: the
  // rating prompt then waits for another visit.
  bool otherDialogShownThisRun() const { return otherDialogShown_; }

  void ShowMediationTestSuite();
  void SetScreenName(const std::string& _name);
  void CustomEvent(const std::string& title);

  // The network this manager talks to; null before Start.
  cs::AdNetwork* network() const { return network_; }

 private:
  cs::Routine RequestSequence();
  void RequestBannerBottom();
  void RequestBannerTop();
  void RequestBannerRectangle();
  void RequestRewardedVideo();
  void AttachBannerHandlers(cs::BannerView& banner);
  void HandleOnAdLoaded();
  void HandleOnAdClosed();
  void HandleOnAdFailedToLoad(const std::string& reason);
  void RewardedVideo_OnAdClosed();
  // The stored full-screen ad gap, when the remote settings gave one, is
  // the network's frequency cap; otherwise the network keeps its own.
  void ApplyFrequencyCap();
  void Placement(std::string_view name, std::shared_ptr<cs::InterstitialAd>& interstitial);
  void StartAnalytics();
  cs::Routine StartupPrompts();
  // A fresh copy of the dialog template under the canvas, named; null when
  // one of that name is open, or without template or canvas.
  curbside::DialogBox* BuildDialog(const std::string& popUpName);
  // A request from the network, marked personalised or not by the consent.
  cs::AdRequestPtr BuildAdRequest();
  // Every ad from now on carries the consent answer given now: the banners
  // and the loaded full-screen ads load again with a new request.
  void RefreshAdRequests();

  cs::AdNetwork* network_ = nullptr;
  bool isCopy_ = false;
  bool rewardedShowing_ = false;
  bool consentCheckDone_ = false;
  bool startupPromptsDone_ = false;
  bool otherDialogShown_ = false;
  // At most one live dialog per name.
  std::map<std::string, cs::Ref<curbside::DialogBox>> dialogs_;
  // A screen asked for the banner and nothing has hidden it since; kept
  // also while the banner does not exist yet.
  bool bottomWanted_ = false;
  bool topWanted_ = false;
  bool rectWanted_ = false;
};

}  // namespace curbside
