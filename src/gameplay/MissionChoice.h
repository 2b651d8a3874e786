#pragma once
// The taxi mission a load of "GamePlay" is to play, carried across the scene
// load explicitly: the mission level screen's PLAY, the end screen's REPLAY
// and NEXT, and the command line's --mission set it, and the gameplay scene
// takes it as it builds (TakePending), so a later load from the main menu
// plays the level mode again. `returning` asks the mission menu, when it is
// next built, to open the level screen of `mode` with `level` picked.
//
// Owned by the engine (a subsystem without frame hooks, made on first use
// with nothing pending), so each engine, and each test, starts afresh.
#include <optional>

#include "platform/engine/EngineSubsystem.h"

namespace cs {
class Engine;
}

namespace curbside {

class MissionChoice final : public cs::EngineSubsystem {
 public:
  static constexpr int kModes = 3;
  static constexpr int kLevels = 10;

  struct Mission {
    int mode = 1;     // 1..3
    int level = 1;    // 1..10
    int vehicle = 0;  // the mission vehicle's index on the vehicle screen
    int paint = -1;   // an owned paint colour's index, or -1: the factory paint
    // The mission menu's built-in driver started it: the end screen goes
    // back to the menu.
    bool fromMenuAutoplay = false;
  };

  // The mission the next "GamePlay" load plays, if any.
  std::optional<Mission> pending;
  // The mission being played (what the scene took), kept for REPLAY/NEXT.
  std::optional<Mission> current;
  // The mission menu opens this mission's level screen when next built.
  std::optional<Mission> returning;

  // Moves `pending` to `current` and returns it; empty when none is pending
  // (then `current` is cleared too: the load plays the level mode).
  std::optional<Mission> TakePending();

  // The engine's choice, made on first use.
  static MissionChoice& Of(cs::Engine& engine);
};

}  // namespace curbside
