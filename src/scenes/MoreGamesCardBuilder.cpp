/*
 * Assembles the card as UI objects under the given parent and stores their pointers in a
 * MoreGames_Loading component on the card, which is returned so that callers can reach the
 * widgets. Pictures start as plain tiles and labels as empty texts. The star picture is read
 * during the build; if that fails, a warning is logged and the card is still completed.
 */
#include "scenes/MoreGamesCardBuilder.h"

#include <string>

#include "platform/engine/Application.h"
#include "platform/engine/DataRoot.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/image/ImageDecoder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "promo/MoreGames_Loading.h"
#include "scenes/RunOptions.h"
#include "scenes/UiFactory.h"

namespace curbside {

MoreGames_Loading* MoreGamesCardBuilder::Build(cs::GameObject& parent, glm::vec2 position) {
  using P = UiFactory::Place;
  cs::GameObject* card =
      UiFactory::Panel(parent, "Card", P{{0.5f, 0.5f}, position, {1000, 470}}, UiFactory::kCard);
  auto* view = card->AddComponent<MoreGames_Loading>();
  // Placeholders until the catalogue's pictures come: plain tiles.
  view->splash = UiFactory::Picture(*card, "Splash", P{{0.0f, 0.5f}, {30, 0}, {576, 288}},
                                    {0.16f, 0.19f, 0.26f, 1.0f});
  // The right column is centred 195 units in from the card's edge: 131 + 128 / 2 here, 30 + 330 /
  // 2 for the labels, 95 + 200 / 2 for the stars.
  view->icon = UiFactory::Picture(*card, "Icon", P{{1.0f, 1.0f}, {-131, -30}, {128, 128}},
                                  {0.16f, 0.19f, 0.26f, 1.0f});
  view->account = UiFactory::Label(*card, "Account", P{{1.0f, 1.0f}, {-30, -170}, {330, 34}}, "",
                                   24, {0.75f, 0.78f, 0.85f, 1.0f});
  view->title = UiFactory::Label(*card, "Title", P{{1.0f, 1.0f}, {-30, -208}, {330, 50}}, "", 36);
  std::string error;
  const std::string starsPath = view->application().dataRoot().Path() + "/promo/Stars.png";
  auto starSprite = cs::ImageDecoder::Load(view->application().files(), starsPath, error);
  if (!starSprite) cs::Log::Warning("more games: no star picture: {}", error);
  cs::Image* starsBack = UiFactory::Picture(
      *card, "StarsBack", P{{1.0f, 1.0f}, {-95, -285}, {200, 40}}, {0.3f, 0.33f, 0.4f, 1.0f});
  // Shares the grey image's rectangle, so a fill of 0.8 turns 160 of the 200 units gold.
  cs::Image* starsFill =
      UiFactory::Picture(*card, "Stars", P{{1.0f, 1.0f}, {-95, -285}, {200, 40}}, UiFactory::kGold);
  if (starSprite) {
    starsBack->sprite = *starSprite;
    starsFill->sprite = *starSprite;
  }
  starsFill->fillMethod = cs::Image::FillMethod::Horizontal;
  starsFill->SetFillAmount(0.0f);
  view->stars = starsFill;
  // No click handler is passed; the view is given the button instead.
  view->download = UiFactory::Button(*card, "DownloadButton", P{{1.0f, 0.0f}, {-65, 40}, {260, 70}},
                                     "DOWNLOAD", nullptr, UiFactory::kGreen);

  return view;
}

}  // namespace curbside
