#pragma once
// The more-games card: one randomly picked game of the downloaded catalogue
// with the publisher account, title, icon, promotional picture and a star
// rating, and a download button that opens its store page. Refills itself
// with a new pick each time it is enabled. An optional exit button closes
// the promotional panel it sits in.
//
// Sound behaviour beyond the rules: enabling the card again does not add a
// second exit listener; while the picked game's picture has not arrived
// the picture keeps its built placeholder and is filled in when it comes;
// the download button opens only app-store links (else `fallbackLink`).
#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "promo/MoreGamesCard.h"

namespace cs {
class Button;
class Image;
class Text;
}  // namespace cs

namespace curbside {

class MoreGames_Loading : public cs::Component {
 public:
  using Data = MoreGamesCard;
  // Seconds of real time the card keeps looking for a late picture.
  static constexpr float kPictureWaitSeconds = 30.0f;

  cs::Ref<cs::Text> account, title;
  cs::Ref<cs::Image> icon, splash, stars;
  cs::Ref<cs::Button> download, ExitButton;
  // The makers' store listing, for a press before the card is filled.
  std::string fallbackLink;
  std::optional<Data> myData;

  MoreGames_Loading();
  void OnEnable() override;
  void OnDownloadButtonClick();

 private:
  void OnExitButton();
  cs::Routine CardRoutine();
  void Show(const Data& data);
  bool exitListening_ = false;
};

}  // namespace curbside
