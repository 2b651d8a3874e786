#pragma once
// One item of the rotating more-games list: a game's title, icon and a
// download button that opens its store page.
#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Sprite.h"

namespace cs {
class Button;
class Image;
class Text;
}  // namespace cs

namespace curbside {

class MoreGamesList : public cs::Component {
 public:
  // The item's game (MoreGames_MainMenu.Data).
  struct Data {
    std::string name;
    cs::Sprite sprite;
    std::string path;  // the store address
  };

  cs::Ref<cs::Text> title;
  cs::Ref<cs::Image> icon;
  cs::Ref<cs::Button> Download;
  std::optional<Data> myData;

  void SetDetail();
  // Opens the store address if it is an app-store page (the publisher's
  // page otherwise).
  void OnButtonClick();
};

}  // namespace curbside
