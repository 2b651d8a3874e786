#pragma once
// The ad network this build ships: ads "load" after a latency and fill with
// a chance, both settings, and show as UI cards of the AdOverlay in the
// persistent scene. Time is real time (the engine's unscaled clock), so ads
// load and play while the game is paused at time scale 0. Fill chances come
// from a random source of the network's own, seeded from the engine's seed,
// so ads never change the game's random sequence.
//
// Outcomes: with autoPlay (the headless default) an interstitial closes by
// itself after interstitialSeconds and a rewarded video is watched to the
// end (Complete), closed half way (Close) or never fills (Never). A watched
// video's reward and close notices come in either order (rewardOrder). Windowed,
// the player closes the interstitial once its close button appears and
// watches or closes the rewarded countdown card; Never still holds.
//
// While an interstitial or a rewarded video is up it covers the game
// (Engine::SetCovered): game time and audio hold until it closes, as a
// phone pauses the app beneath a full-screen ad.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/AdNetwork.h"
#include "platform/ads/AdOverlay.h"

namespace cs {

class SimulatedAdNetwork : public AdNetwork {
 public:
  struct Settings {
    enum class Rewarded { Complete, Close, Never };
    // Chance, 0..1, that a load fills; a load that does not fill fails.
    float fillRate = 1.0f;
    // Real seconds from a load call to its loaded or failed notice.
    float latencySeconds = 1.0f;
    Rewarded rewarded = Rewarded::Complete;
    // Real seconds an interstitial is up before its close button appears
    // (windowed) or before it closes by itself (autoPlay).
    float interstitialSeconds = 1.5f;
    // Real seconds of a rewarded video; Close closes it half way.
    float rewardedSeconds = 5.0f;
    // Play the outcomes above without a player.
    bool autoPlay = true;
    // The notices of a video watched to the end: the reward, then the close
    // in the same frame (RewardFirst); or the close, then the reward one
    // frame later (CloseFirst), as a real SDK may deliver them.
    enum class Order { RewardFirst, CloseFirst };
    Order rewardOrder = Order::RewardFirst;
    // Real seconds after a full-screen ad closes in which no interstitial
    // shows (AdNetwork::SetFrequencyCap); 0 lifts the cap.
    float frequencyCapSeconds = 60.0f;

    // "fill=F,latency=S,rewarded=complete|close|never,
    // order=reward-first|close-first,cap=C", any subset in any order; F in
    // 0..1, S in 0..60 seconds, C in 0..3600 seconds. Empty on a bad text,
    // with `error` saying what is wrong.
    static std::optional<Settings> Parse(std::string_view text, std::string& error);
  };

  // One load, show, hide or screen call, in call order (tests read them).
  struct Call {
    // "initialize", "load", "show", "hide", "test_suite"; "capped" for an
    // interstitial Show() the frequency cap held back.
    std::string op;
    std::string unitId;
    int request = 0;  // the request's serial for loads
  };

  // A unit the network knows, as the mediation test screen lists it.
  struct UnitStatus {
    std::string kind;  // "banner", "interstitial", "rewarded"
    std::string unitId;
    std::string state;  // "not requested", "loading", "loaded", "no fill", "showing"
  };

  SimulatedAdNetwork();
  explicit SimulatedAdNetwork(Settings settings, std::uint64_t seed = 1);
  ~SimulatedAdNetwork() override;

  // Replaces any simulated network of the engine's with one of these settings.
  static SimulatedAdNetwork& Install(Engine& engine, Settings settings);

  // AdNetwork.
  void Initialize(const std::string& appId) override;
  std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, AdSize size,
                                               AdPosition position) override;
  std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, AdSize size, int xDp,
                                               int yDp) override;
  std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) override;
  std::shared_ptr<RewardBasedVideoAd> RewardBasedVideo() override;
  AdRequestPtr BuildRequest() override;
  void OpenMediationTestSuite(const std::string& appId) override;
  void SetFrequencyCap(double seconds) override;
  double frequencyCap() const override;
  bool FrequencyCapped() const override;

  // EngineSubsystem: loads and shows advance, then queued notices go out.
  void BeginFrame(Engine& engine) override;

  Settings& settings();
  const std::string& appId() const;
  bool initialized() const;
  const std::vector<Call>& calls() const;
  int CountCalls(std::string_view op, std::string_view unitId) const;
  std::vector<UnitStatus> Units() const;

  // The full-screen ad now up: "", "interstitial" or "rewarded".
  std::string showing() const;
  // The player's controls of the cards (the overlay's buttons call them).
  // Closing a rewarded video before its end earns nothing.
  void CloseFullScreenAd();
  bool mediationTestSuiteOpen() const;
  void CloseMediationTestSuite();

  struct State;

 private:
  std::shared_ptr<State> state_;
  std::unique_ptr<AdOverlay> overlay_;
  // What the overlay shows, made in place; viewVersion_ is the state's
  // version it was made at.
  void MakeView(double up, double rewardedLeft);
  AdOverlay::View view_;
  std::uint64_t viewVersion_ = 0;
};

}  // namespace cs
