#pragma once
// The way into the more-games screen from any menu (the main menu's and the
// mission hub's more-games buttons): loads the "MoreGames" scene, which shows
// the publisher's games and whose BACK returns to the menu that opened it.
// Where BACK goes is kept by the engine (a subsystem without frame hooks,
// made on first use), one value per engine.
#include <string>

#include "platform/engine/EngineSubsystem.h"

namespace cs {
class Engine;
}

namespace curbside {

class MoreGamesScreen final : public cs::EngineSubsystem {
 public:
  static constexpr const char* kSceneName = "MoreGames";
  // Loads the screen's scene and remembers `returnScene` for its BACK;
  // false (and nothing remembered) when the build has no such scene.
  static bool Open(cs::Engine& engine, const std::string& returnScene);
  // Where BACK goes: the menu that opened the screen last ("MainMenu" until
  // one did).
  static const std::string& ReturnScene(cs::Engine& engine);

 private:
  static MoreGamesScreen& Of(cs::Engine& engine);

  std::string returnScene_ = "MainMenu";
};

}  // namespace curbside
