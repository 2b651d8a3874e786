#pragma once
// What the executable asks of the game for this run, beyond the stored
// preferences: the built-in driver, and whether a one-level run ends with
// its level. Owned by the engine (a subsystem without frame hooks, made on
// first use with everything off), so each engine has its own; the executable
// sets it before the first scene is built and the scene builders read it.
#include <string>

#include "platform/engine/EngineSubsystem.h"

namespace cs {
class Engine;
}

namespace curbside {

class RunOptions final : public cs::EngineSubsystem {
 public:
  enum class Autoplay { Off, Drive, Crash };
  Autoplay autoplay = Autoplay::Off;
  // A one-level run (--level given) ends when the level does.
  bool quitWhenLevelEnds = false;

  // The engine's options, made on first use.
  static RunOptions& Of(cs::Engine& engine);
  // The game's data folder (GameIdentity::DataPath), for tools and tests
  // that read the data without an engine.
  static std::string DefaultAssetDir();
};

}  // namespace curbside
