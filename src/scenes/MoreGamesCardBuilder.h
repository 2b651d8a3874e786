#pragma once
// The more-games card's look (1000 x 470 reference pixels): placeholder
// tiles for the picture and the icon, the account and title labels, the
// star fill and DOWNLOAD. Used by the "MoreGames" scene and the promotional
// interstitial panel.
#include <glm/glm.hpp>

namespace cs {
class GameObject;
}

namespace curbside {

class MoreGames_Loading;

class MoreGamesCardBuilder {
 public:
  static MoreGames_Loading* Build(cs::GameObject& parent, glm::vec2 position);
};

}  // namespace curbside
