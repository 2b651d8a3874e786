#pragma once
// The hub of the mission-mode menu: shows the wallet and the total score,
// glides the menu camera between fixed viewpoints, answers the mission-mode,
// settings, exit, daily-bonus, more-games, free-cash and rating buttons,
// holds the selection values the mission-mode screens share, and stores the
// quit time ("NowDate") at an orderly quit.
//
// Lifetime: an object of the "MissionMenu" scene. The static selection
// values live for the run (1 when it starts) and are never stored. The
// camera glide never stops: it keeps blending towards the current viewpoint.
#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Ref.h"

namespace cs {
class Text;
class UiTweener;
}  // namespace cs

namespace curbside {

class LevelSelection;
class SoundController;

class UIController : public cs::Component {
 public:
  static constexpr int kMissionModes = 3;
  // The viewpoint of the mission-mode level screen.
  static constexpr int kMissionView = 1;

  cs::Ref<cs::Text> totalCash, totalScore;
  // Camera viewpoints; index 1 is the mission-mode view.
  std::vector<cs::Ref<cs::GameObject>> Targetposition;
  cs::Ref<cs::GameObject> CamPosition;
  int temppos = 0;
  float tr = 0.0f;
  // Glide duration in seconds; 0 or less jumps straight to the viewpoint.
  float speed = 2.0f;
  std::vector<cs::Ref<cs::UiTweener>> missionModeAnim;
  cs::Ref<LevelSelection> levelSelection;
  cs::Ref<SoundController> soundController;
  // The free-cash pop-up template; empty: the button only plays its cue.
  cs::Prefab freeCash;
  // The more-games screen, shown by ShowMoreGames: an object of this scene,
  // or, without one, the function that opens the screen's own scene.
  cs::Ref<cs::GameObject> moreGames;
  std::function<bool()> openMoreGames;
  // The free-cash pop-up currently open, if any.
  cs::Ref<cs::GameObject> PopUpObj;

  void Start() override;
  void Update() override;
  void OnApplicationQuit() override;

  // A mission-mode button; `val` 1..3 (other values are refused with a log line).
  void PressedMissionMode(int val);
  void ExitBtnClicked();
  void SettingBtnClicked();
  void DailyBonusBtnClicked();
  void MoreGameBtnClicked();
  void FreeCashBtnClicked();
  void RateUsBtn();
  // Creates a copy of `popUp` under the hub's object (keeping its local
  // layout) and remembers it in PopUpObj; nothing for an empty template.
  void PopUpShow(const cs::Prefab& popUp);
  // The mission-mode slide tweens: backwards for 1, forwards otherwise.
  void PlayTweenAnim(int animMode);
  void UpdateTotalCashUI();
  void TotalScoreUIUpdate();
  // Restarts the glide towards viewpoint `index`.
  void GlideTo(int index);
  // The one entry point of the more-games screen: the more-games button
  // calls it after its cue. Shows `moreGames` when the scene has one.
  void ShowMoreGames();

 private:
  void ButtonCue();
};

}  // namespace curbside
