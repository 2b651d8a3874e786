/*
 * Builds the carousel screen and wires three cooperating components. PagerLoader holds the page
 * images, MoreGamesPager gets the loader, the dots and the arrow buttons, and PagerCaption gets
 * both of them and a label. The pages sit under a content object that a horizontal ScrollRect on
 * the view moves. The side masks are created after the view, since they have to cover the pages
 * that stick out of it.
 */
#include "scenes/MoreGamesPagerScene.h"

#include "audio/SoundController.h"
#include "platform/engine/Application.h"
#include "platform/engine/DataRoot.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "promo/MoreGamesPager.h"
#include "promo/MoreGamesScreen.h"
#include "promo/PagerCaption.h"
#include "promo/PagerLoader.h"
#include "scenes/RunOptions.h"
#include "scenes/UiFactory.h"

namespace curbside {

namespace {
// The carousel's view in reference pixels: the 512 x 256 pictures at 1.625
// times their size.
constexpr float kPageWidth = 832.0f;
constexpr float kPageHeight = 416.0f;
}  // namespace

void MoreGamesPagerScene::Build(cs::Scene& scene) {
  using P = UiFactory::Place;
  SoundController::CreateIn(scene);
  cs::GameObject* canvas = UiFactory::Canvas(scene, "MoreGamesCanvas");
  cs::GameObject* root = UiFactory::Cover(*canvas, "MoreGames", {0.05f, 0.08f, 0.14f, 1.0f});
  UiFactory::Label(*root, "Title", P{{0.5f, 1.0f}, {0, -40}, {900, 70}}, "MORE GAMES", 54,
                   UiFactory::kGold);

  // The view clips nothing: masks at both sides hide the other pages.
  cs::GameObject* view =
      UiFactory::Panel(*root, "PagerView", P{{0.5f, 0.5f}, {0, 40}, {kPageWidth, kPageHeight}},
                       {0.0f, 0.0f, 0.0f, 0.0f});
  cs::GameObject* content = scene.CreateGameObject("PagerContent", &view->transform());
  auto* contentRect = content->AddComponent<cs::RectTransform>();
  contentRect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  auto* loader = root->AddComponent<PagerLoader>();
  loader->resourceDir = loader->application().dataRoot().Path() + "/promo";
  // Pages are appended in index order, so entry i of UIImage is "Page" i. They all start at the
  // same centred place; nothing in this loop spreads them out.
  for (int i = 0; i < PagerLoader::kPages; ++i) {
    cs::Image* page =
        UiFactory::Picture(*content, "Page" + std::to_string(i),
                           P{{0.5f, 0.5f}, {0, 0}, {kPageWidth, kPageHeight}}, {1, 1, 1, 1});
    loader->UIImage.emplace_back(page);
  }
  auto* scroll = view->AddComponent<cs::ScrollRect>();
  scroll->content = contentRect;
  scroll->vertical = false;
  // Without inertia the content does not coast on once a drag is released.
  scroll->inertia = false;
  auto* pager = view->AddComponent<MoreGamesPager>();
  pager->ref_pageLoader = loader;
  pager->MoreGamePager = root;

  // Masks at both sides: only the current page shows.
  UiFactory::Panel(*root, "LeftMask", P{{0.0f, 0.5f}, {0, 0}, {(1280 - kPageWidth) / 2, 720}},
                   {0.05f, 0.08f, 0.14f, 1.0f});
  // Each mask is (1280 - 832) / 2 = 224 units wide. Both repeat the root's background colour, so
  // change the three together or the masks show up as bars.
  UiFactory::Panel(*root, "RightMask", P{{1.0f, 0.5f}, {0, 0}, {(1280 - kPageWidth) / 2, 720}},
                   {0.05f, 0.08f, 0.14f, 1.0f});

  cs::GameObject* dots =
      UiFactory::Panel(*root, "PageDots", P{{0.5f, 0.5f}, {0, -230}, {200, 24}}, {0, 0, 0, 0});
  // The pager gets the dots' parent, not the dots themselves, along with the two sprites that tell
  // a selected dot from an unselected one.
  pager->pageSelectionIcons = dots;
  pager->unselectedPage =
      UiFactory::Swatch("DotOff", {0.45f, 0.5f, 0.6f, 1}, {0.3f, 0.33f, 0.4f, 1});
  pager->selectedPage = UiFactory::Swatch("DotOn", UiFactory::kGold, {0.8f, 0.6f, 0.1f, 1});
  // The offset i - 2 centres a row of five: x is -72, -36, 0, 36 and 72. Another page count needs
  // another offset. The first dot starts unselected like the rest.
  for (int i = 0; i < PagerLoader::kPages; ++i)
    UiFactory::Picture(*dots, "Dot" + std::to_string(i),
                       P{{0.5f, 0.5f}, {static_cast<float>(i - 2) * 36.0f, 0}, {16, 16}},
                       {1, 1, 1, 1})
        ->sprite = pager->unselectedPage;

  auto* caption = root->AddComponent<PagerCaption>();
  caption->pager = pager;
  caption->loader = loader;
  caption->label =
      UiFactory::Label(*root, "GameTitle", P{{0.5f, 0.5f}, {0, -190}, {800, 40}}, "", 32);

  // PLAY NOW captures this Ref and tests it on the click, so an empty Ref makes the click do
  // nothing.
  cs::Ref<MoreGamesPager> pg = pager;
  // The arrows are built without a click handler; the pager receives their game objects instead.
  pager->prevButton =
      &UiFactory::Button(*root, "PrevButton", P{{0.0f, 0.5f}, {110, 40}, {100, 100}}, "<", nullptr)
           ->gameObject();
  pager->nextButton =
      &UiFactory::Button(*root, "NextButton", P{{1.0f, 0.5f}, {-110, 40}, {100, 100}}, ">", nullptr)
           ->gameObject();
  UiFactory::Button(
      *root, "PlayNowButton", P{{0.5f, 0.0f}, {140, 45}, {260, 64}}, "PLAY NOW",
      [pg] {
        if (pg) pg->OpenURl();
      },
      UiFactory::kGreen);
  // Captured by value, so the handler does not refer to Build's locals after it returns. The
  // return scene is looked up at the click, not while building.
  cs::Engine* engine = &scene.engine();
  UiFactory::Button(*root, "BackButton", P{{0.5f, 0.0f}, {-140, 45}, {260, 64}}, "BACK", [engine] {
    MoreGamesScreen::Open(*engine, MoreGamesScreen::ReturnScene(*engine));
  });
}

}  // namespace curbside
