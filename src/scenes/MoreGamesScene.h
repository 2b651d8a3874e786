#pragma once
// The "MoreGames" scene: the carousel of the publisher's games (five pages
// from the built-in catalogue, indicator dots, previous and next buttons, a
// PLAY NOW button that opens the current game's store page) and a BACK
// button to the main menu. Opened through MoreGamesScreen::Open or with
// --scene MoreGames.
namespace cs {
class Scene;
}

namespace curbside {

class MoreGamesScene {
 public:
  static constexpr int kBuildIndex = 4;
  static void Build(cs::Scene& scene);
};

}  // namespace curbside
