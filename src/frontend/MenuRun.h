#pragma once
// What the menus keep for the rest of a run, across their scenes and not in
// the stored preferences: the mission hub's selection, how often the privacy
// pop-up's object has been enabled, and how far the built-in drivers of the
// menus have come. Owned by the engine (a subsystem without frame hooks,
// made on first use with the values a run starts with), so each engine, and
// so each test, starts afresh.
#include "platform/engine/EngineSubsystem.h"

namespace cs {
class Engine;
}

namespace curbside {

class MenuRun final : public cs::EngineSubsystem {
 public:
  // The mission mode (1..3) and the level picked on the mission level
  // screen.
  int selectedMissionMode = 1;
  int selectedLevel = 1;
  // Enablings of the privacy pop-up's object since the pop-up was last
  // created (PolicyPopUp).
  int policyPopUpEnablings = 0;
  // Levels the menu autoplay has started (MenuAutoplay).
  int autoplayLevelsStarted = 0;
  // True once a mission visit has gone back to the main menu
  // (MissionAutoplay).
  bool missionAutoplayFinished = false;
  // Mission modes whose level 1 the mission menu's autoplay has started.
  int missionModesPlayed = 0;

  // The engine's menu state, made on first use.
  static MenuRun& Of(cs::Engine& engine);
};

}  // namespace curbside
