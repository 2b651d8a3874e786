#pragma once
// The "MoreGamesPager" scene: the carousel of the publisher's games (five
// pages from the built-in catalogue, indicator dots, previous and next
// buttons, a PLAY NOW button that opens the current game's store page) and
// a BACK button to the more-games card. Reached from the card's ALL GAMES
// button or with --scene MoreGamesPager.
namespace cs {
class Scene;
}

namespace curbside {

class MoreGamesPagerScene {
 public:
  static constexpr const char* kName = "MoreGamesPager";
  static constexpr int kBuildIndex = 5;
  static void Build(cs::Scene& scene);
};

}  // namespace curbside
