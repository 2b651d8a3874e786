#pragma once
// What the level in play asks of its heads-up display, and what the
// built-in driver reads and presses on it: the read-outs, the message
// routines, the pause, the level-end panels and their buttons. The game
// manager, PlayerInput, the drivers and the parking bays hold the HUD only as
// this; the HUD's UIManager is the one implementation, and a test may give
// a fake. A component, so that a handle to it tests false once the HUD's
// object has gone. The routines run on whichever component starts them.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace curbside {

class LevelHud : public cs::Component {
 public:
  // --- Read-outs, written by the game manager every running frame ---
  // The clock in whole minutes and seconds.
  virtual void DisplayElapsedTime(float min, float secs) = 0;
  // The fuel left, `val` of a full tank of `total` (the same units).
  virtual void DisplayFuelLimits(float val, float total) = 0;
  // The share of the way to the current target covered, 0..1.
  virtual void DisplayProgress(float fraction) = 0;
  // The endless run's score.
  virtual void DisplayHighScoreText(int val) = 0;

  // --- Messages: each routine shows its message, waits, then clears it ---
  virtual cs::Routine DisplayText(std::string msg) = 0;
  virtual cs::Routine ShowRandomMotivationMessage() = 0;
  virtual cs::Routine ShowBossModeText() = 0;

  // --- The controls ---
  // No skip-level offers for this level (the endless run, the last levels).
  virtual void TurnOffButtons() = 0;
  // The on-screen steering buttons shown (the "buttons" steering mode).
  virtual void ShowSteeringButtons(bool shown) = 0;
  // The on-screen controls take the held look of the keys that work them.
  virtual void ShowKeysHeld(bool gas, bool brake, bool left, bool right) = 0;

  // --- Pause and the car-recommendation pop-up ---
  virtual bool PauseShown() const = 0;
  virtual bool RecommendationShown() const = 0;
  // The player's pause (the pause button, Esc): with its cue and its ad.
  virtual void PauseGame() = 0;
  // A pause the player did not ask for (the window lost the focus): the same
  // panel, with no cue and no ad.
  virtual void PauseUnasked() = 0;
  virtual void ResumeGame() = 0;
  // Closes the pop-up; the countdown goes on.
  virtual void ContinueBtn() = 0;

  // --- Level end, in the order the game manager calls them ---
  // Credits and shows the level's cash prize.
  virtual void RewardUserOnLevelComplete() = 0;
  // Hides the driving controls.
  virtual void HideControls() = 0;
  virtual void ShowLevelClearPanel() = 0;
  // Lights the level's stars one by one.
  virtual cs::Routine EnableLevelCompleteStars() = 0;
  // The stars of the level-complete panel have all been counted in and
  // have settled (true when no count runs).
  virtual bool StarsCounted() const = 0;
  virtual void ShowGameOverPanel() = 0;
  // The endless run's best score on the failed panel.
  virtual void ShowFinalHighScore(int best) = 0;
  // Opens the respawn offer and its countdown on the failed panel.
  virtual void ActivateRewardedVideoMechanism() = 0;

  // --- The end panels as a driver finds them, and their buttons ---
  virtual bool LevelClearShown() const = 0;
  // The failed panel is up and its respawn offer is over (no countdown, no
  // video playing).
  virtual bool GameOverSettled() const = 0;
  // The respawn offer's button is up and counting down.
  virtual bool RespawnOffered() const = 0;
  virtual void PressRespawn() = 0;
  virtual void NextButtonPressed() = 0;
  virtual void RestartGame() = 0;
  virtual void MainMenuButton() = 0;
};

}  // namespace curbside
