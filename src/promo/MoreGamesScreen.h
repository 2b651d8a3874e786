#pragma once
// The way into the more-games screen from any menu (the mission hub's
// more-games button binds to Open): loads the "MoreGames" scene, which shows
// the carousel of the publisher's games and leads back to the main menu.
namespace cs {
class Engine;
}

namespace curbside {

class MoreGamesScreen {
 public:
  static constexpr const char* kSceneName = "MoreGames";
  // Loads the screen's scene; false when the build has none.
  static bool Open(cs::Engine& engine);
};

}  // namespace curbside
