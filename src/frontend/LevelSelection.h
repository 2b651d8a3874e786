#pragma once
// The mission-mode level screen: ten levels per mission mode, each mode's
// count of unlocked levels ("MissionMode_" + mode, stored as 1 when first
// missing, at most 10) and each level's stars ("MissionModeStars_" + mode +
// "_" + level, 0..3). The pick lives in MenuRun for the run only. PLAY
// starts the picked mission: it costs 1 energy (MissionEnergy) and hands the
// mission (mode, level, the owned vehicle last shown and its own owned
// paint, "MissionPaint_" + vehicle) to the
// gameplay scene through MissionChoice; with no energy left it calls
// `onOutOfEnergy` instead (the scene's dialog). The objective lines show
// the picked level's objectives (`objectivesFor`).
//
// Arrays may be shorter than ten or than each other: what is missing is
// skipped. Lifetime: an object of the "MissionMenu" scene; the store is the
// only record.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Sprite.h"

namespace curbside {

class SoundController;
class UIController;

class LevelSelection : public cs::Component {
 public:
  static constexpr int kLevels = 10;
  static constexpr int kMaxStars = 3;
  // Where BackBtnClicked puts the level panel (x, in its parent's space).
  static constexpr float kPanelAwayX = 440.0f;

  struct Stars {
    std::string name;  // descriptive only
    std::vector<cs::Ref<cs::GameObject>> totalStar;
  };

  std::vector<Stars> levelwiseStars;
  // The level buttons in level order; each carries a Button and an Image.
  std::vector<cs::Ref<cs::GameObject>> levelList;
  // Entries 0..2: the looks of open levels, in rotation; entry 3: locked.
  std::vector<cs::Sprite> LevelImgList;
  int LocalCounter = 0;
  std::vector<cs::Ref<cs::GameObject>> totalObjectivesList;
  // Hidden by the hub for mission mode 3.
  std::vector<cs::Ref<cs::GameObject>> Mylevelarray;
  cs::Ref<cs::GameObject> LevelUIPanel;
  cs::Ref<cs::GameObject> playBtn;
  cs::Ref<UIController> uiController;
  cs::Ref<SoundController> soundController;
  // The three objective lines of a mission (mode, level); empty: the lines
  // keep their texts.
  std::function<std::array<std::string, 3>(int, int)> objectivesFor;
  // PLAY with no energy left (the scene opens its dialog).
  std::function<void()> onOutOfEnergy;
  // The menus' built-in driver presses PLAY: the mission's end screen
  // brings it back here.
  bool builtInDriver = false;

  void Start() override;

  void Initialize();
  void CheckToUpdateLevelsUnlock();
  int GetTotalUnlockLevels() const;
  // Opens one more level of the current mission mode, at most kLevels.
  void SetTotalUnlockLevels();
  int GetTotalStarsInEachLevel(int levelno) const;
  // Keeps the best star count of the selected level, clamped to 0..3.
  void SetTotalStarsInEachLevel(int newVal);
  void DisableAllStars();
  void LevelsClick(int val);
  void LevelObjectiveDescription(int val);
  void PlayBtnClicked();
  void BackBtnClicked();
  cs::Routine WaitForDelay(int val);

 private:
  void ButtonCue();
};

}  // namespace curbside
