#pragma once
// The menus' half of --autoplay: on the splash it taps; in the main menu it
// skips the intro cut-scene if it plays (with its first press), opens the
// level grid, picks the highest unlocked level, buys the best car
// it can afford that suits that level (or keeps the best one it owns),
// selects it and presses play; the gameplay scene's AutoDriver drives and
// presses Next, or Home when the next level wants another car (WantsMenu). Back in the menu with
// every level done (after playing in this run) it opens the mission menu, whose
// MissionAutoplay shops and comes back; then it ends the run with an orderly quit.
//
// One press every `stepDelay` seconds of real time, so an event log reads
// like a player's. Lifetime: an object of its scene; the count of started
// levels lives for the run.
#include <vector>

#include "frontend/CarSelectionUI.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace cs {
class PlayerPrefs;
class Button;
}  // namespace cs

namespace curbside {

class VehicleSettings;

class MenuAutoplay : public cs::Component {
 public:
  // Seconds of real time between two presses.
  float stepDelay = 0.4f;
  // Levels of the main grid; "CurrentLevel" above it means all are done.
  int levelCount = 10;
  // The car screen's play button and the steering chooser, when the scene has them.
  cs::Ref<cs::Button> playButton;
  cs::Ref<VehicleSettings> steeringChooser;

  void Update() override;

  // The roster entry to drive `level` with a wallet of `cash`: the dearest
  // car that suits the level and is owned or affordable; failing that the
  // dearest owned car; failing that entry 1, the starter.
  static int ChooseCar(cs::PlayerPrefs& prefs,
                       const std::vector<CarSelectionUI::CarDetails>& roster, int level, int cash);

  // At a level-complete panel: whether the menu should come before the next
  // level, because the car ChooseCar would take for it (the highest
  // unlocked level) is not the one selected now. A purchase or a change
  // needs the car screen; otherwise Next goes straight on.
  static bool WantsMenu(cs::PlayerPrefs& prefs,
                        const std::vector<CarSelectionUI::CarDetails>& roster, int levelCount);

 private:
  void SplashStep();
  void MenuStep();

  double nextAt_ = -1.0;
  int step_ = 0;
  int target_ = -1;
};

}  // namespace curbside
