#pragma once
// The "MoreGames" scene: the more-games card (a game picked from the
// downloaded catalogue: account, title, icon, picture, star rating and a
// DOWNLOAD button), ALL GAMES to the carousel of built-in games and BACK to
// the main menu. The main menu's MORE GAMES button opens it
// (MoreGamesScreen::Open); so does --scene MoreGames. Without a catalogue
// the card keeps its built look: a placeholder picture and icon, no title.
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
