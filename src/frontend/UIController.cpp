/*
 * Runs the mission menu's hub: Start looks up the level screen and the sound player that the
 * button handlers use, and each handler works without them. A handler moves the camera only by
 * calling GlideTo, which sets the viewpoint and restarts the blend; Update then does the moving,
 * frame by frame. Cash and score texts are copies of the stored values, so whoever changes those
 * must call the matching update method.
 */
#include "frontend/UIController.h"

#include <algorithm>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "audio/SoundController.h"
#include "core/Constants.h"
#include "core/PrefKeys.h"
#include "frontend/DateText.h"
#include "frontend/LevelSelection.h"
#include "frontend/MenuClock.h"
#include "frontend/MenuLinks.h"
#include "frontend/MenuRun.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Time.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweener.h"
#include "services/AdsManager.h"

namespace curbside {

void UIController::ButtonCue() {
  if (soundController) soundController->ButtonSoundPlay();
}

void UIController::Start() {
  prefs().SetInt(prefkeys::kVideoPlayCounter, 0);
  UpdateTotalCashUI();
  levelSelection = FindObjectOfType<LevelSelection>();
  soundController = FindObjectOfType<SoundController>();
  TotalScoreUIUpdate();
  prefs().SetInt(prefkeys::kIsPlayerDieOnce, 0);
}

void UIController::Update() {
  // With the default 2 seconds, a frame of 0.02 s adds 0.01 to `tr`. Zero or less would divide
  // badly, so it counts as finished at once.
  if (speed > 0.0f)
    tr += time().deltaTime() / speed;
  else
    tr = 1.0f;
  if (!CamPosition || temppos < 0 || temppos >= static_cast<int>(Targetposition.size()) ||
      !Targetposition[temppos])
    return;
  const float t = std::clamp(tr, 0.0f, 1.0f);
  cs::Transform& cam = CamPosition->transform();
  const cs::Transform& target = Targetposition[temppos]->transform();
  // The blend starts from where the camera is now, not from where the glide began, so the steps
  // compound: 1% of the way, then 2% of what is left, and so on. At `t` = 1 the camera sits
  // exactly on the viewpoint and follows it if it moves.
  cam.SetPosition(glm::mix(cam.position(), target.position(), t));
  glm::quat from = cam.rotation();
  glm::quat to = target.rotation();
  if (glm::dot(from, to) < 0.0f) to = -to;  // the short way round
  // A weighted sum of two rotations is shorter than unit length, so it is normalised before use.
  cam.SetRotation(glm::normalize(from * (1.0f - t) + to * t));
}

void UIController::OnApplicationQuit() {
  prefs().SetString(prefkeys::kNowDate, DateText::FormatTicks(MenuClock::NowUnix(engine())));
}

// The index is not checked here; Update leaves the camera where it is while the index names no
// viewpoint.
void UIController::GlideTo(int index) {
  temppos = index;
  tr = 0.0f;
}

void UIController::PressedMissionMode(int val) {
  if (val < 1 || val > kMissionModes) {
    cs::Log::Warning("mission mode {} does not exist (1 to {}): press ignored", val, kMissionModes);
    return;
  }
  MenuRun::Of(engine()).selectedMissionMode = val;
  if (levelSelection) levelSelection->CheckToUpdateLevelsUnlock();
  ButtonCue();
  GlideTo(kMissionView);
  // Mode 3 hides the level objects after the unlock refresh above, so the hiding has the last
  // word.
  if (val == 3 && levelSelection)
    for (auto& object : levelSelection->Mylevelarray)
      if (object) object->SetActive(false);
  Emit("mission_mode", {{"mode", std::int64_t{val}}});
}

void UIController::PlayTweenAnim(int animMode) {
  for (auto& tween : missionModeAnim) {
    if (!tween) continue;
    if (animMode == 1)
      tween->PlayReverse();
    else
      tween->PlayForward();
  }
}

void UIController::ExitBtnClicked() {
  ButtonCue();
  if (AdsManager::Instance(engine())) AdsManager::Instance(engine())->OnExitScreen();
}

void UIController::SettingBtnClicked() {
  if (AdsManager::Instance(engine())) AdsManager::Instance(engine())->OnSettingsScreen();
  ButtonCue();
}

void UIController::DailyBonusBtnClicked() {
  ButtonCue();
}

void UIController::MoreGameBtnClicked() {
  ButtonCue();
  ShowMoreGames();
}

void UIController::ShowMoreGames() {
  if (moreGames)
    moreGames->SetActive(true);
  else if (!openMoreGames || !openMoreGames())
    cs::Log::Info("the mission menu has no more-games screen");
}

void UIController::FreeCashBtnClicked() {
  ButtonCue();
  // While a pop-up is still held in PopUpObj, another press adds no second copy.
  if (!PopUpObj) PopUpShow(freeCash);
}

void UIController::PopUpShow(const cs::Prefab& popUp) {
  if (!popUp) return;
  PopUpObj = Instantiate(popUp, &transform());
}

void UIController::RateUsBtn() {
  // The store page address is the fixed prefix followed by this application's own identifier.
  std::string url(menulinks::kAppDetailsPrefix);
  url += application().identifier();
  application().OpenURL(url);
}

void UIController::UpdateTotalCashUI() {
  if (totalCash) totalCash->text = std::to_string(Constants::GetTotalCash(prefs()));
}

void UIController::TotalScoreUIUpdate() {
  if (totalScore) totalScore->text = std::to_string(Constants::GetTotalScore(prefs()));
}

}  // namespace curbside
