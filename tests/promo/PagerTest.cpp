// The more-games carousel: the loader's pick from the built-in catalogue and
// pictures, and the pager's layout, swipes, buttons, indicators and
// automatic advance.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "core/GameIdentity.h"
#include "platform/engine/Application.h"
#include "platform/engine/DataRoot.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "promo/MoreGamesPager.h"
#include "promo/MoreGamesScreen.h"
#include "promo/PagerLoader.h"
#include "scenes/MainMenuScene.h"
#include "scenes/SceneRegistry.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

namespace curbside {
namespace {

// Initialised before main runs, so DataPath() is called before any test has set anything up.
const std::string kPromo = GameIdentity::DataPath() + "/promo";

// Builds pagers by hand, with no loader, and reads their inner state directly. Time is stepped, so
// slides and automatic advances happen at known moments. Swipe and ContentX work on _container,
// the rectangle that holds the pages and moves sideways to show one of them.
class PagerTest : public testing::EngineFixture {
 protected:
  // A canvas with a `width` x 300 view holding `pages` pages (and, with
  // `icons`, that many indicator images), the pager on the view.
  MoreGamesPager* MakePager(float width, int pages, int icons = -1) {
    // Each call adds another canvas to the same scene, so one test can make several pagers.
    // Earlier ones stay in the scene and go on running when later ones are stepped.
    cs::Scene& scene = activeScene();
    cs::GameObject* canvas = scene.CreateGameObject("Canvas");
    canvas->AddComponent<cs::RectTransform>();
    canvas->AddComponent<cs::Canvas>();
    cs::GameObject* view = scene.CreateGameObject("View", &canvas->transform());
    auto* viewRect = view->AddComponent<cs::RectTransform>();
    viewRect->sizeDelta = {width, 300.0f};
    cs::GameObject* content = scene.CreateGameObject("Content", &view->transform());
    auto* contentRect = content->AddComponent<cs::RectTransform>();
    for (int i = 0; i < pages; ++i) {
      cs::GameObject* page = scene.CreateGameObject("Page", &content->transform());
      page->AddComponent<cs::RectTransform>()->sizeDelta = {width, 300.0f};
      pageImages.emplace_back(page->AddComponent<cs::Image>());
    }
    auto* scroll = view->AddComponent<cs::ScrollRect>();
    scroll->content = contentRect;
    scroll->vertical = false;
    auto* pager = view->AddComponent<MoreGamesPager>();
    // The default of -1 makes no indicator object at all, while 0 would make an empty one.
    if (icons >= 0) {
      cs::GameObject* dots = scene.CreateGameObject("Dots", &canvas->transform());
      dots->AddComponent<cs::RectTransform>();
      for (int i = 0; i < icons; ++i) {
        cs::GameObject* dot = scene.CreateGameObject("Dot", &dots->transform());
        dot->AddComponent<cs::RectTransform>();
        dot->AddComponent<cs::Image>();
      }
      pager->pageSelectionIcons = dots;
      pager->unselectedPage = cs::Sprite::FromWholeImage("dot-off", 16, 16);
      pager->selectedPage = cs::Sprite::FromWholeImage("dot-on", 24, 24);
    }
    // The pager starts in this frame, so the pages, the scroll view and the indicators must all be
    // in place by now.
    StepFrames(1);
    return pager;
  }
  float ContentX(MoreGamesPager* p) { return p->_container->anchoredPosition().x; }
  // Imitates a drag of dx units lasting the given seconds; a negative dx moves the content left,
  // towards later pages. The pointer data stays at its defaults because the content is moved
  // directly. The first OnDrag comes before the move and the last after it, so the pager sees both
  // ends of the drag.
  void Swipe(MoreGamesPager* p, float dx, double seconds) {
    cs::PointerEventData data;
    p->OnBeginDrag(data);
    p->OnDrag(data);
    p->_container->SetAnchoredPosition(p->_container->anchoredPosition() + glm::vec2(dx, 0));
    StepSeconds(seconds);
    p->OnDrag(data);
    p->OnEndDrag(data);
  }

  std::vector<cs::Ref<cs::Image>> pageImages;
};

TEST_F(PagerTest, FivePagesInA400WideViewAndTruncationInA401WideOne) {
  MoreGamesPager* p = MakePager(400.0f, 5);
  EXPECT_EQ(p->_container->sizeDelta, glm::vec2(2000.0f, 0.0f));
  // Page i sits at 200 + 400 * i - 1000, half a page plus i pages minus half the content: page 0
  // is at -800 and page 4 at 800. The content moves by the opposite amount to centre a page, hence
  // the negated positions.
  const float expected[] = {-800, -400, 0, 400, 800};
  for (int i = 0; i < 5; ++i) {
    auto* page = p->_container->transform()
                     .GetChild(static_cast<std::size_t>(i))
                     ->gameObject()
                     .GetComponent<cs::RectTransform>();
    EXPECT_FLOAT_EQ(page->anchoredPosition().x, expected[i]);
    EXPECT_FLOAT_EQ(p->_pagePositions[static_cast<std::size_t>(i)].x, -expected[i]);
  }
  EXPECT_FLOAT_EQ(ContentX(p), 800.0f) << "SetPage(0)";

  MoreGamesPager* q = MakePager(401.0f, 5);
  // In whole numbers 401 / 2 is 200 and 5 * 401 / 2 is 1002, which puts page 0 at -802.
  auto* first =
      q->_container->transform().GetChild(0)->gameObject().GetComponent<cs::RectTransform>();
  EXPECT_FLOAT_EQ(first->anchoredPosition().x, -802.0f) << "200 - 1002";
}

TEST_F(PagerTest, FastSwipesTurnAPageSlowOnesAndOverlongOnesGoToTheNearest) {
  struct Case {
    float dx;
    double seconds;
    int page;
  };
  // Page 0 rests at content x 800 and page 1 at 400. A slow -150 ends at 650, which is 150 from
  // page 0 and 250 from page 1, so it falls back. A drag of -450 ends at 350, 50 from page 1, and
  // goes there. A turn therefore needs a drag that is quick, long enough and not longer than a
  // page.
  const Case cases[] = {
      {-150.0f, 0.2, 1},  // fast, to the left: next page
      {-150.0f, 0.5, 0},  // slow: the nearest page
      {-450.0f, 0.2, 1},  // longer than a page: the nearest (400 away)
      {-90.0f, 0.2, 0},   // shorter than the threshold
      {150.0f, 0.2, 0},   // to the right on page 0: clamped
  };
  for (const Case& c : cases) {
    MoreGamesPager* p = MakePager(400.0f, 5);
    Swipe(p, c.dx, c.seconds);
    EXPECT_EQ(p->_currentPage, c.page) << c.dx << " in " << c.seconds << " s";
    // One second lets the slide finish and is too short for an automatic advance to change the
    // page.
    StepSeconds(1.0);
    EXPECT_FLOAT_EQ(ContentX(p), p->_pagePositions[static_cast<std::size_t>(c.page)].x);
  }
}

TEST_F(PagerTest, TheAdvanceWrapsTheNextButtonClampsAndADragHoldsTheAdvance) {
  MoreGamesPager* p = MakePager(400.0f, 3);
  StepSeconds(3.4);
  EXPECT_EQ(p->_currentPage, 0);
  StepSeconds(0.2);
  EXPECT_EQ(p->_currentPage, 1) << "an advance every 3.5 s";
  // Both ways forward are tried from the last page, 2: NextScreen stays there, while ChangePager
  // goes back to 0.
  p->SetPage(2);
  p->NextScreen();
  EXPECT_EQ(p->_currentPage, 2) << "the button clamps at the last page";
  p->ChangePager();
  EXPECT_EQ(p->_currentPage, 0) << "the advance wraps";
  // Lets the slide back to page 0 settle, so the drag below starts from a resting page.
  StepSeconds(1.0);
  // A finger held on the pager for ten seconds: no advance meanwhile.
  cs::PointerEventData data;
  p->OnBeginDrag(data);
  p->OnDrag(data);
  // Ten seconds would otherwise hold two advances, at 3.5 s and 7 s.
  StepSeconds(10.0);
  EXPECT_EQ(p->_currentPage, 0);
  // The content was not moved, so letting go settles on page 0, and the advances held back are not
  // made up afterwards.
  p->OnEndDrag(data);
  StepSeconds(1.0);
  EXPECT_EQ(p->_currentPage, 0);
}

TEST_F(PagerTest, IndicatorsMarkTheCurrentPageOnlyWhenTheirCountMatches) {
  MoreGamesPager* p = MakePager(400.0f, 5, 5);
  ASSERT_TRUE(p->_showPageSelection);
  EXPECT_EQ(p->_pageSelectionImages[0]->sprite.name, "dot-on");
  // At the start only the current page's indicator is given a sprite. An indicator gets the
  // unselected one when its page is left, as the first does below.
  EXPECT_EQ(p->_pageSelectionImages[1]->sprite.name, "");
  p->LerpToPage(1);
  StepSeconds(1.0);
  EXPECT_EQ(p->_pageSelectionImages[0]->sprite.name, "dot-off");
  EXPECT_EQ(p->_pageSelectionImages[1]->sprite.name, "dot-on");
  // Four indicators for five pages cannot be matched up, so the pager shows no selection at all.
  MoreGamesPager* q = MakePager(400.0f, 5, 4);
  EXPECT_FALSE(q->_showPageSelection);
}

TEST_F(PagerTest, ZeroPagesNeverCrash) {
  MoreGamesPager* p = MakePager(400.0f, 0);
  p->NextScreen();
  p->ChangePager();
  p->OpenURl();
  // Eight seconds also take the automatic advance past its period twice with no page to go to.
  StepSeconds(8.0);
  EXPECT_EQ(p->_currentPage, 0);
}

// Runs the loader on the shipped catalogue or on a small one written for the test. The loader's
// lists are parallel: entry i of the titles, pictures and page images belongs to one game, and the
// number of images limits how many games are picked.
class PagerLoaderTest : public testing::EngineFixture {
 protected:
  PagerLoader* MakeLoader(const std::string& dir, int images,
                          PagerLoader::Account account = PagerLoader::Account::Orbisca) {
    cs::GameObject* go = activeScene().CreateGameObject("Pager");
    auto* loader = go->AddComponent<PagerLoader>();
    loader->resourceDir = dir;
    loader->AcountType = account;
    for (int i = 0; i < images; ++i) {
      auto* img = activeScene().CreateGameObject("Page")->AddComponent<cs::Image>();
      // Each page starts with a sprite named "built", so a page the loader left alone can be told
      // from one it filled.
      img->overrideSprite = cs::Sprite::FromWholeImage("built", 4, 4);
      loader->UIImage.emplace_back(img);
    }
    // The loader reads the catalogue in this frame, so its folder, account and images are set
    // before it.
    StepFrames(1);
    return loader;
  }
  // A catalogue folder of this test's own, removed with the fixture.
  std::filesystem::path TempCatalogue(const std::string& games) {
    // The folder object is kept in the fixture because the files must outlive this function.
    folders_.push_back(std::make_unique<testing::TempFolder>("curbside-pager"));
    const std::filesystem::path dir = folders_.back()->path();
    std::filesystem::create_directories(dir / "LocalData");
    // The unnamed stream closes at the end of the statement, so the file is complete before a
    // loader reads it. Only the Orbisca branch is written, which is MakeLoader's default account.
    std::ofstream(dir / "MoreGamePager.xml") << "<MoreGames><Android><Orbisca><AllGames>" << games
                                             << "</AllGames></Orbisca></Android></MoreGames>";
    // Pictures are found by title, so this copy serves a game called A and no other.
    std::filesystem::copy_file(kPromo + "/LocalData/Cliff Rally.png", dir / "LocalData" / "A.png");
    return dir;
  }
  std::vector<std::unique_ptr<testing::TempFolder>> folders_;
};

// The title goes into the XML as it is, so it must not contain markup characters.
std::string Game(const std::string& title) {
  return "<Game><Title>" + title + "</Title><PlayStoreLink>https://x/" + title +
         "</PlayStoreLink></Game>";
}

TEST_F(PagerLoaderTest, FiveDistinctBuiltInGamesWithTheirPicturesOnThePages) {
  for (auto account : {PagerLoader::Account::Orbisca, PagerLoader::Account::Dunmo}) {
    PagerLoader* loader = MakeLoader(kPromo, 5, account);
    ASSERT_EQ(loader->SelectedGameTitle.size(), 5u);
    EXPECT_EQ(
        std::set<std::string>(loader->SelectedGameTitle.begin(), loader->SelectedGameTitle.end())
            .size(),
        5u);
    for (std::size_t i = 0; i < 5; ++i) {
      ASSERT_TRUE(loader->LargeGame[i]) << loader->SelectedGameTitle[i];
      EXPECT_EQ(loader->UIImage[i]->overrideSprite, loader->LargeGame[i]);
      EXPECT_EQ(loader->LargeGame[i].textureSize, glm::ivec2(512, 256));
    }
  }
}

TEST_F(PagerLoaderTest, FourDistinctTitlesShowFourAndTheRestKeepTheirBuiltLook) {
  const auto dir = TempCatalogue(Game("A") + Game("B") + Game("A") + Game("C") + Game("D"));
  PagerLoader* loader = MakeLoader(dir.string(), 7);
  ASSERT_EQ(loader->SelectedGameTitle.size(), 4u) << "a repeated title counts once";
  // Compared as a set, so the test does not depend on the order of the pick.
  EXPECT_EQ(
      std::set<std::string>(loader->SelectedGameTitle.begin(), loader->SelectedGameTitle.end()),
      (std::set<std::string>{"A", "B", "C", "D"}));
  // Counts changed pages instead of checking a fixed one, since A may land on any of the first
  // four.
  int withPicture = 0;
  for (std::size_t i = 0; i < 7; ++i)
    withPicture += loader->UIImage[i]->overrideSprite.name != "built";
  EXPECT_EQ(withPicture, 1) << "only A has a picture; the others keep the built one";
}

TEST_F(PagerLoaderTest, ABrokenEntryOrAMissingCatalogueNeverCrashes) {
  // B lacks its store link, so reading ends there and C, though whole, is never reached.
  const auto dir = TempCatalogue(Game("A") + "<Game><Title>B</Title></Game>" + Game("C"));
  PagerLoader* broken = MakeLoader(dir.string(), 5);
  EXPECT_EQ(broken->SelectedGameTitle, std::vector<std::string>{"A"})
      << "reading stops at the broken entry; earlier ones remain";
  PagerLoader* none = MakeLoader("/nonexistent", 5);
  EXPECT_TRUE(none->SelectedGameTitle.empty());
  EXPECT_EQ(none->UIImage[0]->overrideSprite.name, "built");
  // A title becomes part of a file path, so one that would lead out of the picture folder gives an
  // empty path.
  EXPECT_EQ(PagerLoader::PicturePath("/r", "../../etc/passwd"), "");
  EXPECT_EQ(PagerLoader::PicturePath("/r", "A"), "/r/LocalData/A.png");
}

}  // namespace
}  // namespace curbside

namespace curbside {
namespace {

class MoreGamesSceneTest : public testing::EngineFixture {};

TEST_F(MoreGamesSceneTest, AllGamesOpensTheCarouselWithFiveBuiltInGamesAndBackLeadsToTheCard) {
  SceneRegistry::RegisterAll(engine);
  ASSERT_TRUE(MoreGamesScreen::Open(engine, "MainMenu"));
  StepFrames(2);
  ASSERT_EQ(activeScene().name(), "MoreGames");
  Find("AllGamesButton")->GetComponent<cs::Button>()->Press();
  StepFrames(2);
  ASSERT_EQ(activeScene().name(), "MoreGamesPager");
  auto* loader = FindObjectOfType<PagerLoader>();
  ASSERT_NE(loader, nullptr);
  ASSERT_EQ(loader->SelectedGameTitle.size(), 5u);
  for (const auto& image : loader->UIImage) EXPECT_TRUE(image->overrideSprite.pixels);
  auto* pager = FindObjectOfType<MoreGamesPager>();
  ASSERT_NE(pager, nullptr);
  // Passes one 3.5-second advance, so the link is checked on page 1; a pager that always opened
  // the first game would fail.
  StepSeconds(3.6);
  EXPECT_EQ(pager->_currentPage, 1);
  pager->OpenURl();
  ASSERT_EQ(application().openedUrls().size(), 1u);
  // The pager's page number is the index into the loader's links, so both must keep the same
  // order.
  EXPECT_EQ(application().openedUrls()[0], loader->SelectedOpenURL[1]);
  Find("BackButton")->GetComponent<cs::Button>()->Press();
  StepFrames(2);
  EXPECT_EQ(activeScene().name(), "MoreGames");
}

}  // namespace
}  // namespace curbside
