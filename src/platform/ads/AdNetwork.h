#pragma once
// The advertising SDK as the game sees it, shaped like a mobile ad SDK:
// initialise with an app identifier; banner views (the standard banner size
// anchored to the top or bottom edge, or a medium rectangle at a position in
// density-independent units); interstitial handles; one shared rewarded
// video; plain ad requests; a mediation test screen.
//
// Every notice (loaded, failed, closed, reward earned) is delivered on the
// main thread, between frames: the network is an engine subsystem that
// queues what happened and raises the notices in its BeginFrame. Loads run
// in the background: a load call returns at once and IsLoaded() turns true
// only when the loaded notice is delivered. Handles are shared: the network
// keeps only weak links to banners and interstitials, so a handle the game
// drops stops receiving notices.
//
// This build ships SimulatedAdNetwork; a real SDK can replace it behind the
// same calls.
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/EngineSubsystem.h"
#include "platform/engine/Event.h"
#include "platform/ui/Rect.h"

namespace cs {

class Engine;

// A plain ad request: no keywords, targeting or extras (and so no consent
// information). Built by the network; `serial` tells requests apart.
struct AdRequest {
  int serial = 0;
  // Ads without the player's consent are not personalised: the network may
  // not use data about the player to choose them.
  bool nonPersonalized = true;
};
using AdRequestPtr = std::shared_ptr<const AdRequest>;

// Standard banner: 320 x 50 dp. Medium rectangle: 300 x 250 dp.
enum class AdSize { Banner, MediumRectangle };
enum class AdPosition { Top, Bottom, Custom };

// What the network says was earned; the game does not read it.
struct AdReward {
  std::string type = "reward";
  double amount = 1.0;
};

// A banner view. Hidden banners keep their ad; a shown banner that has not
// loaded shows nothing until it does.
class BannerView {
 public:
  virtual ~BannerView() = default;
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual bool IsLoaded() const = 0;
  // Shown by Show() and not hidden since (whether or not it has an ad).
  virtual bool IsShown() const = 0;
  virtual const std::string& unitId() const = 0;
  virtual AdSize size() const = 0;
  virtual AdPosition position() const = 0;
  // Top-left corner in dp from the screen's top-left, for AdPosition::Custom.
  virtual int xDp() const = 0;
  virtual int yDp() const = 0;
  // The part of the screen the banner takes now, in screen pixels (origin at
  // the lower-left corner, y up, as the UI measures them); empty while it is
  // hidden or has no ad to show. Screens lay what must stay readable (a
  // race clock) outside it.
  virtual std::optional<Rect> ScreenArea() const = 0;

  Event<> OnAdLoaded;
  Event<const std::string&> OnAdFailedToLoad;  // the network's reason
  Event<> OnAdClosed;                          // the viewer came back from the ad
};

// A full-screen interstitial. One show per load: after Show() the handle is
// no longer loaded until it is loaded again.
class InterstitialAd {
 public:
  virtual ~InterstitialAd() = default;
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;
  virtual const std::string& unitId() const = 0;

  Event<> OnAdLoaded;
  Event<const std::string&> OnAdFailedToLoad;
  Event<> OnAdClosed;
};

// The one shared rewarded video of the app. The reward notice comes before
// the closed notice of a video watched to the end; a video closed early
// sends only the closed notice. Notices use InvokeAll: a handler attached
// twice runs twice, as with a mobile SDK's delegate lists.
class RewardBasedVideoAd {
 public:
  virtual ~RewardBasedVideoAd() = default;
  virtual void LoadAd(const AdRequest& request, const std::string& unitId) = 0;
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;
  // The unit of the last load; empty before the first.
  virtual const std::string& unitId() const = 0;

  Event<> OnAdLoaded;
  Event<const std::string&> OnAdFailedToLoad;
  Event<const AdReward&> OnAdRewarded;
  Event<> OnAdClosed;
};

class AdNetwork : public EngineSubsystem {
 public:
  // The engine's ad network; a SimulatedAdNetwork with its default settings
  // is installed when none is.
  static AdNetwork& Of(Engine& engine);

  virtual void Initialize(const std::string& appId) = 0;
  virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, AdSize size,
                                                       AdPosition position) = 0;
  virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, AdSize size,
                                                       int xDp, int yDp) = 0;
  virtual std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) = 0;
  // Always the same object for the network's lifetime.
  virtual std::shared_ptr<RewardBasedVideoAd> RewardBasedVideo() = 0;
  virtual AdRequestPtr BuildRequest() = 0;
  virtual void OpenMediationTestSuite(const std::string& appId) = 0;

  // The publisher's frequency cap, as ad networks offer it: after a
  // full-screen ad (an interstitial or a rewarded video) closes, no
  // interstitial is shown for `seconds` of real time; Show() in that time
  // shows nothing and the ad stays loaded for later. Rewarded videos, which
  // the player asks for, are never held back. 0 lifts the cap.
  virtual void SetFrequencyCap(double seconds) = 0;
  virtual double frequencyCap() const = 0;
  // The cap holds interstitials back now (also while a full-screen ad is up).
  virtual bool FrequencyCapped() const = 0;
};

}  // namespace cs
