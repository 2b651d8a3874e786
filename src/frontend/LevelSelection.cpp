/*
 * Drives the level screen: it draws which levels are open and how many stars each has, records the
 * picked level, and starts the mission or goes back. CheckToUpdateLevelsUnlock turns the stored
 * progress into button looks. LevelsClick puts the pick into MenuRun; PlayBtnClicked reads it from
 * there, spends energy and leaves the mission in MissionChoice before loading the gameplay scene.
 * Progress is looked up under the mission mode MenuRun holds at the time of the call, so after a
 * mode change CheckToUpdateLevelsUnlock has to run again for the screen to match.
 */
#include "frontend/LevelSelection.h"

#include <algorithm>

#include "audio/SoundController.h"
#include "core/PrefKeys.h"
#include "frontend/MenuRun.h"
#include "frontend/UIController.h"
#include "frontend/VehicleSelection.h"
#include "gameplay/MissionChoice.h"
#include "gameplay/MissionEnergy.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/AdsManager.h"

namespace curbside {

namespace {
std::string UnlockKey(cs::Engine& engine) {
  return prefkeys::MissionModeKey(MenuRun::Of(engine).selectedMissionMode);
}

// A locked level's number (its button's caption, the child named after it
// plus "Caption") is dimmed and its "Lock" child (a LOCKED tag) shows, so
// it does not read as an open one.
constexpr glm::vec4 kOpenCaption{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kLockedCaption{0.45f, 0.47f, 0.53f, 1.0f};

// look indexes looks; past its end the sprite stays as it was, while button, lock and caption are
// still updated.
void ShowLook(cs::GameObject& level, const std::vector<cs::Sprite>& looks, std::size_t look,
              bool open) {
  if (auto* button = level.GetComponent<cs::Button>()) button->interactable = open;
  // The lock must show exactly when the level is closed, so SetActive is called only if activeSelf
  // equals open, the mismatched state.
  if (cs::Transform* lock = level.transform().Find("Lock"))
    if (lock->gameObject().activeSelf() == open) lock->gameObject().SetActive(!open);
  if (cs::Transform* caption = level.transform().Find(level.name + "Caption"))
    if (auto* text = caption->gameObject().GetComponent<cs::Text>())
      text->color = open ? kOpenCaption : kLockedCaption;
  auto* image = level.GetComponent<cs::Image>();
  if (!image || look >= looks.size()) return;
  image->sprite = looks[look];
  if (open) image->SetNativeSize();
}
}  // namespace

void LevelSelection::ButtonCue() {
  if (soundController) soundController->ButtonSoundPlay();
}

void LevelSelection::Start() {
  Initialize();
  CheckToUpdateLevelsUnlock();
  uiController = FindObjectOfType<UIController>();
  soundController = FindObjectOfType<SoundController>();
}

// Writes only when the mode has no count yet, so calling it again never resets progress.
void LevelSelection::Initialize() {
  if (!prefs().HasKey(UnlockKey(engine()))) prefs().SetInt(UnlockKey(engine()), 1);
}

int LevelSelection::GetTotalUnlockLevels() const {
  return prefs().GetInt(UnlockKey(engine()), 0);
}

void LevelSelection::SetTotalUnlockLevels() {
  // Clamping first brings a stored value back into range before the step: 4 becomes 5, 10 stays
  // 10, and 25 becomes 10.
  const int now = std::clamp(GetTotalUnlockLevels(), 0, kLevels);
  prefs().SetInt(UnlockKey(engine()), std::min(now + 1, kLevels));
}

int LevelSelection::GetTotalStarsInEachLevel(int levelno) const {
  return prefs().GetInt(
      prefkeys::MissionModeStarsKey(MenuRun::Of(engine()).selectedMissionMode, levelno), 0);
}

void LevelSelection::SetTotalStarsInEachLevel(int newVal) {
  const int current =
      std::clamp(GetTotalStarsInEachLevel(MenuRun::Of(engine()).selectedLevel), 0, kMaxStars);
  // A worse run never lowers the record: with 2 stored, a new 1 keeps 2, and a new 5 is cut to 3.
  const int best = std::max(current, std::clamp(newVal, 0, kMaxStars));
  prefs().SetInt(prefkeys::MissionModeStarsKey(MenuRun::Of(engine()).selectedMissionMode,
                                               MenuRun::Of(engine()).selectedLevel),
                 best);
}

void LevelSelection::DisableAllStars() {
  for (std::size_t i = 0; i < levelwiseStars.size() && i < kLevels; ++i)
    for (std::size_t s = 0; s < levelwiseStars[i].totalStar.size() && s < kMaxStars; ++s)
      if (levelwiseStars[i].totalStar[s]) levelwiseStars[i].totalStar[s]->SetActive(false);
}

// Locks the buttons and hides the stars first, then opens the first n levels, so the result does
// not depend on what was shown before.
void LevelSelection::CheckToUpdateLevelsUnlock() {
  Initialize();
  constexpr std::size_t kLockedLook = 3;
  for (std::size_t i = 0; i < levelList.size() && i < kLevels; ++i)
    if (levelList[i]) ShowLook(*levelList[i], LevelImgList, kLockedLook, false);
  const int n = std::clamp(GetTotalUnlockLevels(), 0, kLevels);
  DisableAllStars();
  LocalCounter = 0;
  for (int i = 0; i < n; ++i) {
    if (i < static_cast<int>(levelList.size()) && levelList[i])
      ShowLook(*levelList[i], LevelImgList, static_cast<std::size_t>(LocalCounter), true);
    // Advances even where a button is missing, so a level's look depends on its number alone:
    // levels 1 to 4 take looks 0, 1, 2, 0.
    LocalCounter = (LocalCounter + 1) % 3;
    if (i >= static_cast<int>(levelwiseStars.size())) continue;
    const auto& marks = levelwiseStars[i].totalStar;
    const int stars = std::clamp(GetTotalStarsInEachLevel(i + 1), 0, kMaxStars);
    for (int s = 0; s < stars && s < static_cast<int>(marks.size()); ++s)
      if (marks[s]) marks[s]->SetActive(true);
  }
}

// Level numbers start at 1. Locked levels are not turned away here; PlayBtnClicked does that.
void LevelSelection::LevelsClick(int val) {
  LevelObjectiveDescription(val);
  MenuRun::Of(engine()).selectedLevel = val;
  if (playBtn) playBtn->SetActive(true);
  ButtonCue();
}

void LevelSelection::LevelObjectiveDescription(int val) {
  for (std::size_t i = 0; i < totalObjectivesList.size() && i < 3; ++i)
    if (totalObjectivesList[i]) totalObjectivesList[i]->SetActive(false);
  if (objectivesFor) {
    const auto lines = objectivesFor(MenuRun::Of(engine()).selectedMissionMode, val);
    for (std::size_t i = 0; i < totalObjectivesList.size() && i < lines.size(); ++i)
      if (totalObjectivesList[i])
        if (auto* text = totalObjectivesList[i]->GetComponentInChildren<cs::Text>(true))
          text->text = lines[i];
  }
  for (std::size_t i = 0; i < totalObjectivesList.size() && i < 3; ++i)
    if (totalObjectivesList[i]) totalObjectivesList[i]->SetActive(true);
}

void LevelSelection::PlayBtnClicked() {
  ButtonCue();
  const MenuRun& run = MenuRun::Of(engine());
  // Checked before Spend, so pressing PLAY on a locked level costs no energy.
  if (run.selectedLevel > GetTotalUnlockLevels()) return;  // a locked level: nothing to start
  if (!MissionEnergy::Spend(prefs(), engine().clock().NowUnix())) {
    Emit("energy_empty", {{"seconds_to_next", std::int64_t{MissionEnergy::SecondsToNext(
                                                  prefs(), engine().clock().NowUnix())}}});
    if (onOutOfEnergy) onOutOfEnergy();
    return;
  }
  MissionChoice::Mission mission;
  mission.mode = run.selectedMissionMode;
  mission.level = run.selectedLevel;
  // The vehicle last shown and the paint last picked, when they are owned.
  const int vehicle = prefs().GetInt(prefkeys::kMissionSelectedVehicle, 0);
  // An unowned vehicle falls back to 0, and the paint is then read for vehicle 0 too, not for the
  // stored one. A paint of -1 means none is stored or the stored one is not owned.
  mission.vehicle = VehicleSelection::IsVehicleOwned(prefs(), vehicle) ? vehicle : 0;
  const int paint = prefs().GetInt(prefkeys::MissionPaintKey(mission.vehicle), -1);
  mission.paint = paint >= 0 && VehicleSelection::IsColorOwned(prefs(), paint) ? paint : -1;
  mission.fromMenuAutoplay = builtInDriver;
  // Has to be in place before LoadScene, since the gameplay scene takes its mission from here.
  MissionChoice::Of(engine()).pending = mission;
  Emit("mission_play",
       {{"mode", std::int64_t{mission.mode}},
        {"level", std::int64_t{mission.level}},
        {"vehicle", std::int64_t{mission.vehicle}},
        {"energy", static_cast<double>(prefs().GetFloat(prefkeys::kEnergy, 0.0f))}});
  if (AdsManager::Instance(engine())) AdsManager::Instance(engine())->OnLoading();
  sceneManager().LoadScene("GamePlay");
}

void LevelSelection::BackBtnClicked() {
  StartCoroutine(WaitForDelay(0));
  if (LevelUIPanel) {
    if (auto* rt = LevelUIPanel->GetComponent<cs::RectTransform>()) {
      // Both branches keep the panel's y and change x; a panel with no RectTransform is moved by
      // its local position instead.
      rt->SetAnchoredPosition3D({kPanelAwayX, rt->anchoredPosition().y, 0.0f});
    } else {
      const glm::vec3 p = LevelUIPanel->transform().localPosition();
      LevelUIPanel->transform().SetLocalPosition({kPanelAwayX, p.y, 0.0f});
    }
  }
  if (uiController) uiController->PlayTweenAnim(2);
  if (playBtn) playBtn->SetActive(false);
  ButtonCue();
}

// Only 0 hides anything, and it covers every objective line, not just the first three that
// LevelObjectiveDescription toggles.
cs::Routine LevelSelection::WaitForDelay(int val) {
  co_await cs::WaitForSeconds{0.1f};
  if (val == 0)
    for (auto& line : totalObjectivesList)
      if (line) line->SetActive(false);
}

}  // namespace curbside
