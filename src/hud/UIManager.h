#pragma once
// The in-game interface of the gameplay scene: the start countdown, the
// car-recommendation pop-up, the heads-up display that the game manager
// fills in (clock, fuel gauge, progress bar, message line, motivation
// message, boss banner, endless score), pause and resume, the level-end
// panels and their buttons, and the rewarded offers' fields. One per scene.
// The level sees it only as its LevelHud; its driving controls write the
// level's CarControls (see `controls`).
#include <array>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "gameplay/LevelHud.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "services/RewardType.h"
#include "services/RewardVideoResults.h"

namespace cs {
class Button;
class Image;
class Text;
}  // namespace cs

namespace curbside {

class CarControls;
class HoldButton;

class UIManager : public LevelHud {
 public:
  cs::Ref<cs::GameObject> pausePanel;
  cs::Ref<cs::GameObject> gameOverPanel;
  cs::Ref<cs::GameObject> levelClearPanel;
  cs::Ref<cs::GameObject> bossModeObject;
  cs::Ref<cs::GameObject> carRecommendationPopup;
  cs::Ref<cs::GameObject> BtnsPanel;
  cs::Ref<cs::Text> StartTimer;
  cs::Ref<cs::Text> finalHighScoreText;
  std::vector<cs::Ref<cs::GameObject>> levelCompleteStars;
  // Seconds left on the respawn offer (real time).
  float timeToWatchVideo = 15.0f;
  cs::Ref<cs::Button> watchVideoBtn;
  bool isWatchVideoSituation = false;
  cs::Ref<cs::Text> watchVideoTimer;
  std::vector<std::string> textMessages;
  cs::Ref<cs::Text> motivationMessageText;
  cs::Ref<cs::GameObject> motivationParent;
  cs::Ref<cs::GameObject> checkPointTextParent;
  cs::Ref<cs::Image> barFillImage;
  cs::Ref<cs::Text> raceTimerText;
  cs::Ref<cs::Text> checkPointReachedText;
  cs::Ref<cs::Text> highScoreText;
  cs::Ref<cs::Image> fuelImage;
  cs::Ref<cs::Button> doubleRewardBtn;
  cs::Ref<cs::Text> coinsEarned;
  cs::Ref<cs::Button> pauseWatchVideoBtn;
  cs::Ref<cs::Button> levelOverWatchVideoBtn;
  cs::Ref<cs::Button> homeBtn;
  cs::Ref<cs::Button> replayBtn;
  // The on-screen driving controls (the steering pair shows in the
  // "buttons" steering mode only), and the level's controls they write as
  // they are held and let go.
  cs::Ref<HoldButton> accelerator;
  cs::Ref<HoldButton> brake;
  cs::Ref<HoldButton> steerLeft;
  cs::Ref<HoldButton> steerRight;
  cs::Ref<CarControls> controls;
  // The scale each star settles at.
  glm::vec3 endingScale{1.0f, 1.0f, 1.0f};
  int counter = 0;

  void Awake() override;
  void Start() override;
  void Update() override;
  // Takes this screen's rewarded-video listeners off the ad manager, which
  // outlives the scene.
  void OnDestroy() override;

  // Display operations (called by the game manager).
  void DisplayElapsedTime(float min, float secs) override;
  void DisplayFuelLimits(float val, float total) override;
  void DisplayProgress(float fraction) override;
  void DisplayHighScoreText(int val) override;
  cs::Routine DisplayText(std::string msg) override;
  cs::Routine ShowRandomMotivationMessage() override;
  cs::Routine ShowBossModeText() override;
  void TurnOffButtons() override;

  // Controls.
  void ShowSteeringButtons(bool shown) override;
  void ShowKeysHeld(bool gas, bool brakeKey, bool left, bool right) override;
  bool PauseShown() const override;
  bool RecommendationShown() const override;
  void PauseGame() override;
  void PauseUnasked() override;
  void ResumeGame() override;
  void ContinueBtn() override;

  // Level end.
  void RewardUserOnLevelComplete() override;
  void HideControls() override;
  void ShowLevelClearPanel() override;
  cs::Routine EnableLevelCompleteStars() override;
  bool StarsCounted() const override;
  void ShowGameOverPanel() override;
  void ShowFinalHighScore(int best) override;
  bool LevelClearShown() const override;
  bool GameOverSettled() const override;
  void NextButtonPressed() override;
  void RestartGame() override;
  void MainMenuButton() override;

  // Respawn offer.
  void ActivateRewardedVideoMechanism() override;
  bool RespawnOffered() const override;
  // Presses the offer's button, as a finger would.
  void PressRespawn() override;
  void EnableLevelFailBtns(bool state);
  void ResetWatchVideoVariables();

  // Rewarded offers: respawn, double cash, skip level. Each listener is
  // registered at most once and takes itself off when it runs.
  void OnRespawn();
  void AdsManager_OnRewardRespawn(RewardVideoResults _result, RewardType _rewardType,
                                  int _valueOfReward);
  void WatchVideo();
  void ShowRewardedVideo(bool CarWali);
  void Instance_OnRewardedVideoCallBack(RewardVideoResults _result, RewardType _rewardType,
                                        int _valueOfReward);
  bool CheckForRewardedVideo();
  // A respawn video is playing: the countdown is stopped until its result,
  // and resumes if the video ends without one.
  bool respawnVideoRequested() const { return respawnVideoUp_; }

  // The race timer's text for whole minutes and seconds.
  static std::string FormatRaceTime(float min, float secs);

 private:
  cs::Routine GameStartingTimer();
  bool EndlessMode();
  // The pause panel up, time stopped; `asked`: by the player (cue and ad).
  void Pause(bool asked);
  // The star count runs; game time when its last star's tween has settled.
  bool starsCounting_ = false;
  double starsSettledAt_ = 0.0;
  // A respawn was asked for and its reward has not come yet.
  bool respawnRequested_ = false;
  // The respawn video asked for is on screen (until the ad manager says it
  // has gone).
  bool respawnVideoUp_ = false;
  // TurnOffButtons was called: the skip-level buttons stay off.
  bool skipLevelOff_ = false;
  void ButtonCue();
  // The race timer's last text and the minutes and seconds it shows.
  std::array<int, 2> raceClockShown_{};
  std::optional<std::string> raceClockWritten_;
};

}  // namespace curbside
