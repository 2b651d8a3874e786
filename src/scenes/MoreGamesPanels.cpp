/*
 * Defines the panels as prefabs, each a name with a function that fills in an empty root object,
 * so nothing is created until a prefab is instantiated. The interstitial reuses the card builder,
 * and the banner carries a nested item prefab for its list component. Top and bottom variants
 * share one function and differ only in name and position.
 */
#include "scenes/MoreGamesPanels.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "promo/MoreGameData.h"
#include "promo/MoreGamesList.h"
#include "promo/MoreGames_Loading.h"
#include "promo/MoreGames_MainMenu.h"
#include "scenes/MoreGamesCardBuilder.h"
#include "scenes/UiFactory.h"

namespace curbside {

namespace {

using P = UiFactory::Place;

// Full screen: the shade takes every press behind the card.
cs::Prefab Interstitial(bool top) {
  // The builder function runs after this call has returned, so it captures the flag by value.
  return cs::Prefab{
      top ? "MoreGamesInterstitialTop" : "MoreGamesInterstitialBottom",
      [top](cs::GameObject& root) {
        auto* rt = root.AddComponent<cs::RectTransform>();
        rt->SetAnchors({0, 0}, {1, 1});
        rt->sizeDelta = {0, 0};
        root.AddComponent<cs::Image>()->color = {0.0f, 0.0f, 0.0f, 0.7f};
        // The card sits 60 above or below the centre. At 470 high its outer edge is 60 + 235 = 295
        // from the middle, within the 360 of a 720-high screen even with the exit button sticking
        // out 20 more.
        MoreGames_Loading* card = MoreGamesCardBuilder::Build(root, {0.0f, top ? 60.0f : -60.0f});
        card->ExitButton =
            UiFactory::Button(card->gameObject(), "ExitButton", P{{1.0f, 1.0f}, {20, 20}, {64, 64}},
                              "X", nullptr, UiFactory::kRed);
      }};
}

// One banner row, 760 wide: icon from 0 to 88, title from 110 to 490, button from 540 to 760. The
// root has the same size as the banner's items panel, so one row fills it.
cs::Prefab Item() {
  return cs::Prefab{
      "MoreGamesItem", [](cs::GameObject& root) {
        auto* rt = root.AddComponent<cs::RectTransform>();
        rt->sizeDelta = {760, 96};
        auto* item = root.AddComponent<MoreGamesList>();
        item->icon = UiFactory::Picture(root, "Icon", P{{0.0f, 0.5f}, {0, 0}, {88, 88}},
                                        {0.16f, 0.19f, 0.26f, 1.0f});
        item->title = UiFactory::Label(root, "Title", P{{0.0f, 0.5f}, {110, 0}, {380, 50}}, "", 32);
        item->title->alignment = cs::Text::Alignment::MiddleLeft;
        // The press handler keeps a checked reference instead of the raw pointer, so it does
        // nothing if the row has been destroyed.
        cs::Ref<MoreGamesList> self = item;
        item->Download = UiFactory::Button(
            root, "Download", P{{1.0f, 0.5f}, {0, 0}, {220, 70}}, "DOWNLOAD",
            [self] {
              if (self) self->OnButtonClick();
            },
            UiFactory::kGreen);
      }};
}

// A strip across the screen at the top or the bottom.
cs::Prefab Banner(bool top) {
  return cs::Prefab{
      top ? "MoreGamesBannerTop" : "MoreGamesBannerBottom", [top](cs::GameObject& root) {
        auto* rt = root.AddComponent<cs::RectTransform>();
        // The same value serves as anchor and pivot, so the strip grows inwards from its edge: 1
        // hangs it down from the top, 0 stands it on the bottom. The zero width in sizeDelta then
        // means the full span between the anchors.
        const float y = top ? 1.0f : 0.0f;
        rt->SetAnchors({0.0f, y}, {1.0f, y});
        rt->pivot = {0.5f, y};
        rt->sizeDelta = {0.0f, 110.0f};
        root.AddComponent<cs::Image>()->color = UiFactory::kCard;
        cs::GameObject* items =
            UiFactory::Panel(root, "Items", P{{0.5f, 0.5f}, {0, 0}, {760, 96}}, {0, 0, 0, 0});
        auto* list = root.AddComponent<MoreGames_MainMenu>();
        // Only the template and its parent are handed over here; no row is created yet.
        list->itemTemplate = Item();
        list->itemsParent = items;
      }};
}

}  // namespace

void MoreGamesPanels::AttachTo(MoreGameData& data) {
  data.InterstitialTop = Interstitial(true);
  data.InterstitialBottom = Interstitial(false);
  data.BannerTop = Banner(true);
  data.BannerBottom = Banner(false);
}

}  // namespace curbside
