#pragma once
// What a more-games card shows of the picked game: the publisher account,
// the title, the store link, the icon, the promotional picture (empty until
// it has arrived: the card shows a placeholder) and the rating out of 5 as
// a fraction of 1.
#include <string>

#include "platform/ui/Sprite.h"

namespace curbside {

struct MoreGamesCard {
  std::string account;
  std::string title;
  std::string downnloadLink;
  cs::Sprite icon;
  cs::Sprite splash;
  float rateValue = 1.0f;
};

}  // namespace curbside
