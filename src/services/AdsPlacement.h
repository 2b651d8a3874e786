#pragma once
// The ten moments at which the game reports an ad placement. Each shows the
// placement's interstitial when it is ready and otherwise asks for it to be
// loaded again; none waits or fails.
namespace curbside {

class AdsPlacement {
 public:
  virtual ~AdsPlacement() = default;
  virtual void OnLoading() = 0;
  virtual void OnHomeButton() = 0;
  virtual void OnNextButton() = 0;
  virtual void OnReplayButton() = 0;
  virtual void OnGamePause() = 0;
  virtual void OnGameFail() = 0;
  virtual void OnGameComplete() = 0;
  virtual void OnMoreGames() = 0;
  virtual void OnExitScreen() = 0;
  virtual void OnSettingsScreen() = 0;
};

}  // namespace curbside
