#pragma once
// The in-game interface of the gameplay scene: the start countdown, the
// car-recommendation pop-up, the heads-up display that the game manager
// fills in (clock, fuel gauge, progress bar, message line, motivation
// message, boss banner, endless score), pause and resume, the level-end
// panels and their buttons, and the rewarded offers' fields. One per scene.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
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

class UIManager : public cs::Component {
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
  bool isRacePressed = false;
  cs::Ref<cs::Image> fuelImage;
  cs::Ref<cs::Button> doubleRewardBtn;
  cs::Ref<cs::Text> coinsEarned;
  cs::Ref<cs::Button> pauseWatchVideoBtn;
  cs::Ref<cs::Button> levelOverWatchVideoBtn;
  cs::Ref<cs::Button> homeBtn;
  cs::Ref<cs::Button> replayBtn;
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
  void DisplayElapsedTime(float min, float secs);
  void DisplayFuelLimits(float val, float total);
  void DisplayHighScoreText(int val);
  cs::Routine DisplayText(std::string msg);
  cs::Routine ShowRandomMotivationMessage();
  cs::Routine ShowBossModeText();
  void TurnOffButtons();

  // Controls.
  void PauseGame();
  void ResumeGame();
  void ContinueBtn();
  void IsRacePressed(bool state);
  void OpenGame(const std::string& link);

  // Level end.
  void RewardUserOnLevelComplete();
  cs::Routine EnableLevelCompleteStars();
  void NextButtonPressed();
  void RestartGame();
  void MainMenuButton();

  // Respawn offer.
  void ActivateRewardedVideoMechanism();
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
  static bool EndlessMode();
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
