/*
 * Drives the in-race HUD: the start countdown, the read-outs, the pause and end panels, and the
 * videos offered for a reward. Start launches a countdown coroutine that ends by setting
 * isGameStarted. Pausing and the car advice stop the game through the time scale, so their ways
 * out set it back to 1. The respawn offer is a state shared by Update, OnRespawn and the reward
 * callback: isWatchVideoSituation means its clock runs, respawnRequested_ that a reward may still
 * be granted, and respawnVideoUp_ that Update is waiting for the video to go.
 */
#include "hud/UIManager.h"

#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "audio/SoundController.h"
#include "core/Constants.h"
#include "core/PrefKeys.h"
#include "gameplay/GameManager.h"
#include "gameplay/MissionFlow.h"
#include "hud/HoldButton.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PrefTransaction.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Tweener.h"
#include "services/AdsManager.h"

namespace curbside {

namespace {
void Show(const cs::Ref<cs::GameObject>& o, bool shown) {
  if (o) o->SetActive(shown);
}
void Write(const cs::Ref<cs::Text>& t, const std::string& s) {
  if (t) t->text = s;
}
// Sound cues play only when the sound controller exists.
SoundController* Sound(cs::Engine& engine) {
  return SoundController::instance(engine).Get();
}
}  // namespace

void UIManager::Awake() {
  // A scene may be entered with the time scale still at 0 from a pause; the countdown needs it
  // running.
  time().SetTimeScale(1.0f);
}

void UIManager::Start() {
  if (GameManager::instance(engine()) &&
      GameManager::instance(engine())->ModeName == GameManager::GameMode::Normal && highScoreText) {
    // The parent is hidden rather than the text, so whatever else sits under it goes too.
    if (cs::Transform* parent = highScoreText->transform().parent())
      parent->gameObject().SetActive(false);
  }
  // The endless mode has no next level to skip to: no skip offer at all.
  if (EndlessMode()) {
    for (auto* b : {pauseWatchVideoBtn.Get(), levelOverWatchVideoBtn.Get()})
      if (b) b->gameObject().SetActive(false);
  }
  StartCoroutine(GameStartingTimer());
  if (auto* sound = Sound(engine())) {
    sound->StopMusicCheck();
    sound->IngameMusicPlay();
  }
}

// The driving buttons stay hidden and isGameStarted unset until the end. The waits add up to 1 + 4
// x 0.9 = 4.6 s of game time, longer if the car advice stops the clock on the way.
cs::Routine UIManager::GameStartingTimer() {
  Show(BtnsPanel, false);
  co_await cs::WaitForSeconds{1.0f};
  if (auto* sound = Sound(engine())) sound->TimeCounter();
  Write(StartTimer, "3");
  Emit("countdown", {{"text", std::string("3")}});
  co_await cs::WaitForSeconds{0.9f};
  if (auto* sound = Sound(engine())) sound->TimeCounter();
  Write(StartTimer, "2");
  Emit("countdown", {{"text", std::string("2")}});
  co_await cs::WaitForSeconds{0.9f};
  if (auto* sound = Sound(engine())) sound->TimeCounter();
  // The advice comes up between "2" and "1", in a normal level without a mission, while the stored
  // flag is 0; a missing flag counts as 0. ContinueBtn closes the popup and sets the time scale
  // back to 1.
  if (GameManager::instance(engine()) &&
      GameManager::instance(engine())->ModeName == GameManager::GameMode::Normal &&
      !GameManager::instance(engine())->mission &&
      prefs().GetInt(prefkeys::kCarRecommended, 0) == 0) {
    // (A mission drives the taxi the player chose: no car advice.)
    Show(carRecommendationPopup, true);
    time().SetTimeScale(0.0f);
    Emit("car_recommendation", {});
  }
  Write(StartTimer, "1");
  Emit("countdown", {{"text", std::string("1")}});
  co_await cs::WaitForSeconds{0.9f};
  if (auto* sound = Sound(engine())) sound->FinalTimerCounter();
  Write(StartTimer, "GO");
  Emit("countdown", {{"text", std::string("GO")}});
  co_await cs::WaitForSeconds{0.9f};
  Write(StartTimer, "");
  Show(BtnsPanel, true);
  if (GameManager::instance(engine())) GameManager::instance(engine())->isGameStarted = true;
  Emit("game_started", {});
}

void UIManager::Update() {
  // The respawn video has gone and its reward has not come (closed early,
  // the ad manager gone, or a reward that an SDK reports after the close):
  // the countdown goes on from where it stopped, so the panel always comes
  // to an enabled way out. The request stays pending: a reward that comes
  // later is still granted, once.
  if (respawnVideoUp_ && !(AdsManager::Instance(engine()) &&
                           AdsManager::Instance(engine())->IsRewardedVideoShowing())) {
    respawnVideoUp_ = false;
    // A reward that has already been granted has cleared respawnRequested_, so there is no offer
    // left to resume.
    if (respawnRequested_ && !isWatchVideoSituation) {
      isWatchVideoSituation = true;
      Emit("respawn_offer_resumed", {{"time_left", static_cast<double>(timeToWatchVideo)}});
    }
  }
  if (!isWatchVideoSituation) return;
  // Tested before the time is taken off, so the frame that uses up the last of it still belongs to
  // the offer, and the next one ends it. Home and replay come back here, having been disabled when
  // the offer began.
  if (timeToWatchVideo <= 0.0f) {
    if (AdsManager::Instance(engine())) AdsManager::Instance(engine())->OnGameFail();
    EnableLevelFailBtns(true);
    isWatchVideoSituation = false;
    if (watchVideoBtn) watchVideoBtn->gameObject().SetActive(false);
    Emit("respawn_offer_expired", {});
  }
  // Unscaled time, so the offer runs out even while the time scale is 0.
  timeToWatchVideo -= time().unscaledDeltaTime();
  // Rounded up to whole seconds and held at 0: 4.2 s left reads "5.0", and the last fraction of a
  // second reads "1.0".
  const float shown = std::max(0.0f, std::ceil(timeToWatchVideo));
  Write(watchVideoTimer, fmt::format("{:.1f}", shown));
}

// Fractions are cut off, not rounded: 2 minutes and 5.9 seconds read "02 : 05". "00:00" appears
// when neither value is above 0; a negative minute beside positive seconds keeps its sign.
std::string UIManager::FormatRaceTime(float min, float secs) {
  if (min <= 0.0f && secs <= 0.0f) return "00:00";
  // At least two digits, the sign in front of them: -1 reads "-01".
  auto twoDigits = [](float v) {
    const int n = static_cast<int>(v);
    return n < 0 ? fmt::format("-{:02d}", -n) : fmt::format("{:02d}", n);
  };
  return twoDigits(min) + " : " + twoDigits(secs);
}

void UIManager::DisplayElapsedTime(float min, float secs) {
  // Called every frame; the text changes once a second.
  // (FormatRaceTime reads the whole minutes and seconds, or "00:00".)
  cs::Text* text = raceTimerText.Get();
  if (!text) return;
  const bool zero = min <= 0.0f && secs <= 0.0f;
  const std::array<int, 2> shown{zero ? 0 : static_cast<int>(min),
                                 zero ? 0 : static_cast<int>(secs)};
  // The label's own text is compared as well, so a label that was replaced or written by other
  // code gets the time again even within the same second.
  if (raceClockWritten_ && raceClockShown_ == shown && text->text == *raceClockWritten_) return;
  text->text = FormatRaceTime(min, secs);
  raceClockShown_ = shown;
  raceClockWritten_ = text->text;
}

void UIManager::DisplayFuelLimits(float val, float total) {
  // A tank of size 0 shows as empty instead of dividing by zero.
  if (fuelImage) fuelImage->SetFillAmount(total != 0.0f ? val / total : 0.0f);
}

void UIManager::DisplayProgress(float fraction) {
  if (barFillImage) barFillImage->SetFillAmount(fraction);
}

void UIManager::DisplayHighScoreText(int val) {
  Write(highScoreText, std::to_string(val));
}

// The message is taken by value because the coroutine goes on after the caller's statement has
// ended; a reference could outlive the string it names.
cs::Routine UIManager::DisplayText(std::string msg) {
  Show(checkPointTextParent, true);
  Write(checkPointReachedText, msg);
  co_await cs::WaitForSeconds{3.0f};
  Write(checkPointReachedText, "");
  Show(checkPointTextParent, false);
}

cs::Routine UIManager::ShowRandomMotivationMessage() {
  // Leaves before the parent is shown, so an empty list doesn't put up a blank message box.
  if (textMessages.empty()) co_return;
  const int n = static_cast<int>(textMessages.size());
  const int index = n >= 2 ? random().Range(0, n - 1) : 0;
  Write(motivationMessageText, textMessages[index]);
  Show(motivationParent, true);
  co_await cs::WaitForSeconds{2.0f};
  Write(motivationMessageText, "");
  Show(motivationParent, false);
}

cs::Routine UIManager::ShowBossModeText() {
  Show(bossModeObject, true);
  co_await cs::WaitForSeconds{3.0f};
  Show(bossModeObject, false);
}

void UIManager::TurnOffButtons() {
  // Remembered apart from the buttons, because EnableLevelFailBtns sets the level-over button
  // again when a respawn offer begins or ends.
  skipLevelOff_ = true;
  if (pauseWatchVideoBtn) pauseWatchVideoBtn->interactable = false;
  if (levelOverWatchVideoBtn) levelOverWatchVideoBtn->interactable = false;
}

bool UIManager::EndlessMode() {
  return GameManager::instance(engine()) &&
         GameManager::instance(engine())->ModeName == GameManager::GameMode::Endless;
}

void UIManager::ButtonCue() {
  if (auto* sound = Sound(engine())) sound->ButtonSoundPlay();
}

void UIManager::ShowSteeringButtons(bool shown) {
  for (auto* b : {steerLeft.Get(), steerRight.Get()})
    if (b) b->gameObject().SetActive(shown);
}

void UIManager::ShowKeysHeld(bool gas, bool brakeKey, bool left, bool right) {
  const std::pair<HoldButton*, bool> looks[] = {{accelerator.Get(), gas},
                                                {brake.Get(), brakeKey},
                                                {steerLeft.Get(), left},
                                                {steerRight.Get(), right}};
  for (const auto& [button, held] : looks)
    if (button) button->SetKeyHeld(held);
}

bool UIManager::PauseShown() const {
  return pausePanel && pausePanel->activeSelf();
}

bool UIManager::RecommendationShown() const {
  return carRecommendationPopup && carRecommendationPopup->activeSelf();
}

void UIManager::PauseGame() {
  Pause(true);
}

void UIManager::PauseUnasked() {
  Pause(false);
}

// Both kinds of pause stop the time and swap the panels. One the player didn't ask for makes no
// button sound, names its reason in the event and returns before the ad manager is told.
void UIManager::Pause(bool asked) {
  if (asked) ButtonCue();
  time().SetTimeScale(0.0f);
  Show(BtnsPanel, false);
  Show(pausePanel, true);
  if (!asked) {
    Emit("pause", {{"reason", std::string("focus_lost")}});
    return;
  }
  Emit("pause", {});
  if (AdsManager::Instance(engine())) AdsManager::Instance(engine())->OnGamePause();
}

void UIManager::ResumeGame() {
  time().SetTimeScale(1.0f);
  Show(pausePanel, false);
  Show(BtnsPanel, true);
  Emit("resume", {});
}

void UIManager::ContinueBtn() {
  time().SetTimeScale(1.0f);
  Show(carRecommendationPopup, false);
}

void UIManager::RewardUserOnLevelComplete() {
  if (!GameManager::instance(engine())) return;
  const int prize = GameManager::instance(engine())->coinsToReward;
  Constants::SetTotalCash(prefs(), prize);
  Write(coinsEarned, std::to_string(prize));
}

void UIManager::HideControls() {
  Show(BtnsPanel, false);
}

void UIManager::ShowLevelClearPanel() {
  Show(levelClearPanel, true);
}

void UIManager::ShowGameOverPanel() {
  Show(gameOverPanel, true);
}

void UIManager::ShowFinalHighScore(int best) {
  if (!finalHighScoreText) return;
  finalHighScoreText->gameObject().SetActive(true);
  finalHighScoreText->text = "High Score : " + std::to_string(best);
}

bool UIManager::LevelClearShown() const {
  return levelClearPanel && levelClearPanel->activeSelf();
}

// The panel being up is not enough. While the offer's clock runs or a requested video may still
// pay out, the run can go on, and the reward callback hides this panel again.
bool UIManager::GameOverSettled() const {
  return gameOverPanel && gameOverPanel->activeSelf() && !isWatchVideoSituation &&
         !respawnVideoRequested();
}

// Needs the counting loop finished and the last star's tween over. The small tolerance absorbs
// rounding in the sum of the times.
bool UIManager::StarsCounted() const {
  return !starsCounting_ && time().time() + 1e-6 >= starsSettledAt_;
}

cs::Routine UIManager::EnableLevelCompleteStars() {
  starsCounting_ = true;
  counter = GameManager::instance(engine()) ? GameManager::instance(engine())->starCount : 0;
  // A count above the number of star objects still gives the sound and the event for the extra
  // ones, with no star to show. Three stars appear at 0.35, 0.70 and 1.05 s and count as settled
  // at 1.55 s.
  for (int i = 0; i < counter; ++i) {
    cs::GameObject* star =
        i < static_cast<int>(levelCompleteStars.size()) ? levelCompleteStars[i].Get() : nullptr;
    // Set while the star is still waiting to be activated, so it appears enlarged and then eases
    // to endingScale.
    if (star) star->transform().SetLocalScale(glm::vec3(1.5f));
    co_await cs::WaitForSeconds{0.35f};
    if (star) {
      star->SetActive(true);
      cs::Tweener::Scale(*star, endingScale, 0.5f).SetEase(cs::Easing::Type::EaseOutBack);
    }
    if (auto* sound = Sound(engine())) sound->StarsSoundPlay();
    Emit("star", {{"index", static_cast<std::int64_t>(i + 1)}});
  }
  // The last star's pop takes its tween's 0.5 s to settle.
  starsSettledAt_ = time().time() + (counter > 0 ? 0.5 : 0.0);
  starsCounting_ = false;
  // Set to 0 once the stars are done; the next, replay and home buttons set it back to 1.
  if (GameManager::instance(engine())) GameManager::instance(engine())->SetAudioListener(0.0f);
}

void UIManager::NextButtonPressed() {
  time().SetTimeScale(1.0f);
  ButtonCue();
  if (GameManager::instance(engine())) GameManager::instance(engine())->SetAudioListener(1.0f);
  // When the mission flow takes the exit, the level preferences below must stay as they are.
  if (MissionFlow::Leave(*this, MissionFlow::Exit::Next)) {
    if (AdsManager::Instance(engine())) AdsManager::Instance(engine())->OnNextButton();
    return;
  }
  const int current = prefs().GetInt(Constants::currentLevelPref, 1);
  // Level 10 is the last, so there is nothing to move on to.
  if (current >= 10) {
    sceneManager().LoadScene("MainMenu");
    return;
  }
  // Moves on only if the selection isn't already past the current level: with current 3, a
  // selected 3 becomes 4, while a selected 4 stays.
  if (prefs().GetInt(Constants::selectedLevelPref, 1) <= current)
    prefs().SetInt(Constants::selectedLevelPref,
                   prefs().GetInt(Constants::selectedLevelPref, 0) + 1);
  if (AdsManager::Instance(engine())) AdsManager::Instance(engine())->OnNextButton();
  sceneManager().LoadScene("GamePlay");
}

void UIManager::RestartGame() {
  time().SetTimeScale(1.0f);
  ButtonCue();
  if (GameManager::instance(engine())) GameManager::instance(engine())->SetAudioListener(1.0f);
  // The active scene is loaded again only if the mission flow did not take the exit; the ad
  // manager is told either way.
  if (!MissionFlow::Leave(*this, MissionFlow::Exit::Replay))
    sceneManager().LoadScene(activeScene().buildIndex());
  if (AdsManager::Instance(engine())) AdsManager::Instance(engine())->OnReplayButton();
}

void UIManager::MainMenuButton() {
  time().SetTimeScale(1.0f);
  ButtonCue();
  if (GameManager::instance(engine())) GameManager::instance(engine())->SetAudioListener(1.0f);
  if (!MissionFlow::Leave(*this, MissionFlow::Exit::Home)) sceneManager().LoadScene("MainMenu");
  if (AdsManager::Instance(engine())) AdsManager::Instance(engine())->OnHomeButton();
}

// Starts the offer's clock, which Update runs down. Home and replay are disabled meanwhile, so
// ending the offer has to enable them again.
void UIManager::ActivateRewardedVideoMechanism() {
  isWatchVideoSituation = true;
  EnableLevelFailBtns(false);
  if (watchVideoBtn) watchVideoBtn->gameObject().SetActive(true);
}

// Asks for the button to be active in the hierarchy, so an offer whose panel is hidden doesn't
// count.
bool UIManager::RespawnOffered() const {
  return isWatchVideoSituation && watchVideoBtn && watchVideoBtn->gameObject().activeInHierarchy();
}

void UIManager::PressRespawn() {
  if (watchVideoBtn) watchVideoBtn->Press();
}

void UIManager::EnableLevelFailBtns(bool state) {
  for (auto* b : {homeBtn.Get(), replayBtn.Get()})
    if (b) b->interactable = state;
  // A skip button turned off for the level (the endless mode, the last
  // level) stays off when the respawn offer ends.
  if (levelOverWatchVideoBtn) levelOverWatchVideoBtn->interactable = state && !skipLevelOff_;
}

// The time goes back to the full 5 s because OnRespawn only stops the clock; without this the next
// offer would start with what was left of the last one.
void UIManager::ResetWatchVideoVariables() {
  isWatchVideoSituation = false;
  timeToWatchVideo = 5.0f;
  if (watchVideoBtn) watchVideoBtn->gameObject().SetActive(true);
}

// ---- Rewarded offers ----
//
// Registrations: a listener is taken off before it is put on, so each is
// registered at most once however often its button is pressed; it takes
// itself off when it runs, and OnDestroy takes it off with the scene. One
// earned video thus reaches each listener at most once.

void UIManager::OnDestroy() {
  if (AdsManager* ads = AdsManager::Instance(engine()).Get()) {
    // Remove reports whether it took an entry off, so the loop runs until none is left. A
    // remaining entry would call into an object that is gone.
    while (ads->OnRewardedVideoCallBack.Remove(this, &UIManager::AdsManager_OnRewardRespawn)) {
    }
    while (
        ads->OnRewardedVideoCallBack.Remove(this, &UIManager::Instance_OnRewardedVideoCallBack)) {
    }
  }
}

void UIManager::OnRespawn() {
  AdsManager* ads = AdsManager::Instance(engine()).Get();
  // With no video ready nothing changes, and the offer's clock keeps running.
  if (!ads || !ads->HasRewardedVideo()) return;
  ads->OnRewardedVideoCallBack.Remove(this, &UIManager::AdsManager_OnRewardRespawn);
  ads->OnRewardedVideoCallBack.Add(this, &UIManager::AdsManager_OnRewardRespawn);
  ads->ShowRewardedVideo(RewardType::Continue, 100);
  // Stops the clock but keeps timeToWatchVideo. If the video goes without a reward, Update resumes
  // from there: pressed with 3.2 s left, the offer goes on with 3.2 s.
  isWatchVideoSituation = false;
  respawnRequested_ = true;
  respawnVideoUp_ = true;
  Emit("respawn_video", {{"time_left", static_cast<double>(timeToWatchVideo)}});
}

void UIManager::AdsManager_OnRewardRespawn(RewardVideoResults _result, RewardType _rewardType,
                                           int _valueOfReward) {
  if (AdsManager* ads = AdsManager::Instance(engine()).Get())
    ads->OnRewardedVideoCallBack.Remove(this, &UIManager::AdsManager_OnRewardRespawn);
  // Granted only for the video this offer asked for, once, whether the
  // reward notice came before or after the video closed.
  if (_result != RewardVideoResults::Completed || _rewardType != RewardType::Continue ||
      !respawnRequested_)
    return;
  // Cleared before the respawn is carried out, so a second notice finds no request and grants
  // nothing.
  respawnRequested_ = false;
  respawnVideoUp_ = false;
  time().SetTimeScale(1.0f);
  if (GameManager::instance(engine())) GameManager::instance(engine())->RewardedVideoCB();
  Show(BtnsPanel, true);
  Show(gameOverPanel, false);
  // Also ends a countdown that Update resumed after the video closed, so a late reward doesn't
  // leave the offer to expire during the new run.
  ResetWatchVideoVariables();
  Emit("reward", {{"type", std::string(ToString(_rewardType))},
                  {"amount", static_cast<std::int64_t>(_valueOfReward)}});
}

void UIManager::WatchVideo() {
  AdsManager* ads = AdsManager::Instance(engine()).Get();
  if (!ads || !ads->HasRewardedVideo()) return;
  ads->OnRewardedVideoCallBack.Remove(this, &UIManager::Instance_OnRewardedVideoCallBack);
  ads->OnRewardedVideoCallBack.Add(this, &UIManager::Instance_OnRewardedVideoCallBack);
  ads->ShowRewardedVideo(RewardType::Coins, GameManager::instance(engine())
                                                ? GameManager::instance(engine())->coinsToReward
                                                : 0);
}

void UIManager::ShowRewardedVideo(bool CarWali) {
  // No level to skip to in the endless mode: a watched video would reload
  // the endless run and move "SelectedLevel" past the unlocked levels.
  if (EndlessMode()) return;
  AdsManager* ads = AdsManager::Instance(engine()).Get();
  if (ads) {
    ads->OnRewardedVideoCallBack.Remove(this, &UIManager::Instance_OnRewardedVideoCallBack);
    ads->OnRewardedVideoCallBack.Add(this, &UIManager::Instance_OnRewardedVideoCallBack);
  }
  // With the flag set, only the listener is registered and no video is started from here.
  if (CarWali) return;
  if (ads && ads->HasRewardedVideo()) ads->ShowRewardedVideo(RewardType::UnlockLevel, 0);
}

// Handles both the level skip and the doubled prize, told apart by the reward type. The other
// outcomes, such as a video not completed, fall through to the end, where the listener is still
// taken off, so the next press has to register it again.
void UIManager::Instance_OnRewardedVideoCallBack(RewardVideoResults _result, RewardType _rewardType,
                                                 int _valueOfReward) {
  auto unregister = [this] {
    if (AdsManager* ads = AdsManager::Instance(engine()).Get())
      ads->OnRewardedVideoCallBack.Remove(this, &UIManager::Instance_OnRewardedVideoCallBack);
  };
  if (_result == RewardVideoResults::Completed && _rewardType == RewardType::UnlockLevel) {
    time().SetTimeScale(1.0f);
    int current = 1;
    {
      // The unlock and the move to the next level reach the store in one write.
      cs::PrefTransaction together(prefs());
      if (GameManager::instance(engine())) GameManager::instance(engine())->UnlockLevel();
      current = prefs().GetInt(Constants::currentLevelPref, 1);
      // Same rule as NextButtonPressed: with current 4, a selected 4 becomes 5. At level 10 the
      // selection stays and the menu is loaded below.
      if (current < 10 && prefs().GetInt(Constants::selectedLevelPref, 1) <= current)
        prefs().SetInt(Constants::selectedLevelPref,
                       prefs().GetInt(Constants::selectedLevelPref, 0) + 1);
    }
    Emit("reward", {{"type", std::string(ToString(_rewardType))},
                    {"amount", static_cast<std::int64_t>(_valueOfReward)}});
    if (current >= 10) {
      // This branch returns early, so it has to take the listener off itself.
      unregister();
      sceneManager().LoadScene("MainMenu");
      return;
    }
    if (AdsManager::Instance(engine())) AdsManager::Instance(engine())->OnNextButton();
    sceneManager().LoadScene(activeScene().buildIndex());
  } else if (_result == RewardVideoResults::Completed && _rewardType == RewardType::Coins) {
    // The prize is read again from the level manager; the amount carried
    // back is not used.
    const int prize =
        GameManager::instance(engine()) ? GameManager::instance(engine())->coinsToReward : 0;
    Constants::SetTotalCash(prefs(), prize);
    // The label shows the level's prize and the video's equal share together: a prize of 200 reads
    // 400.
    Write(coinsEarned, std::to_string(2 * prize));
    // One doubling for each finished level; the button stays on if the video wasn't completed.
    if (doubleRewardBtn) doubleRewardBtn->interactable = false;
    Emit("reward", {{"type", std::string(ToString(_rewardType))},
                    {"amount", static_cast<std::int64_t>(prize)}});
  }
  unregister();
}

bool UIManager::CheckForRewardedVideo() {
  return AdsManager::Instance(engine()) && AdsManager::Instance(engine())->HasRewardedVideo();
}

}  // namespace curbside
