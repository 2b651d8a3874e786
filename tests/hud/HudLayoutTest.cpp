// Where the HUD's pieces sit on screens of every shape: the top row and the
// messages stay on screen and apart, and a portrait screen draws them larger.
#include <string>
#include <vector>

#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/engine/Application.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiServer.h"
#include "scenes/HudBuilder.h"
#include "services/AdsManager.h"
#include "support/EngineFixture.h"

namespace curbside {
namespace {

class HudLayoutTest : public testing::EngineFixture {};

TEST_F(HudLayoutTest, OnEveryScreenTheTopPiecesAndMessagesStayOnScreenAndApart) {
  sceneManager().Register("Hud", 0, [](cs::Scene& s) { HudBuilder::Build(s); });
  sceneManager().LoadScene("Hud");
  StepFrames(1);
  const char* pieces[] = {"TopBar",     "BtnsPanel/RouteMap", "BtnsPanel/PauseButton",
                          "ScoreGroup", "BossBanner",         "MessageLine",
                          "Motivation"};
  struct Case {
    glm::vec2 screen;
    float scale;  // screen pixels per layout unit
  };
  const Case cases[] = {
      {{1280, 720}, 1.0f}, {{960, 720}, 0.75f},
      {{1680, 720}, 1.0f}, {{500, 700}, 0.555f},  // 0.39 if it kept the landscape layout
      {{720, 1280}, 0.8f}, {{1280, 720}, 1.0f},   // and back to landscape
  };
  cs::GameObject* canvas = Find("HUD");
  ASSERT_NE(canvas, nullptr);
  auto* hud = canvas->GetComponent<cs::Canvas>();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(int(c.screen.x)) + "x" + std::to_string(int(c.screen.y)));
    cs::UiServer::Of(engine).SetScreenSize(c.screen);
    StepFrames(1);
    EXPECT_NEAR(hud->scaleFactor(), c.scale, 0.002f);
    std::vector<cs::Rect> rects;
    for (const char* name : pieces) {
      cs::Transform* t = canvas->transform().Find(name);
      ASSERT_NE(t, nullptr) << name;
      const cs::Rect r = t->gameObject().GetComponent<cs::RectTransform>()->screenRect();
      EXPECT_GE(r.min.x, 0.0f) << name;
      EXPECT_GE(r.min.y, 0.0f) << name;
      EXPECT_LE(r.max().x, c.screen.x) << name;
      EXPECT_LE(r.max().y, c.screen.y) << name;
      for (std::size_t i = 0; i < rects.size(); ++i) {
        const cs::Rect& o = rects[i];
        const bool apart = r.max().x <= o.min.x || o.max().x <= r.min.x || r.max().y <= o.min.y ||
                           o.max().y <= r.min.y;
        EXPECT_TRUE(apart) << name << " overlaps " << pieces[i];
      }
      rects.push_back(r);
    }
  }
}

// The menus show the top banner and nothing hides it: in play it must not
// cover the clock. On every size and shape the top row moves below the
// banner while it is shown, and back up when it goes.
TEST_F(HudLayoutTest, TheTopRowLiesBelowAShownTopBannerOnEveryScreen) {
  cs::SimulatedAdNetwork::Settings ads;
  ads.latencySeconds = 0.1f;
  cs::SimulatedAdNetwork::Install(engine, ads);
  AdsManager* manager = AdsManager::CreateIn(activeScene());
  manager->runStartupPrompts = false;
  sceneManager().Register("Hud", 0, [](cs::Scene& s) { HudBuilder::Build(s); });
  sceneManager().LoadScene("Hud");
  StepFrames(1);
  manager->ShowBannerTop();
  StepSeconds(1.0);
  cs::GameObject* canvas = Find("HUD");
  ASSERT_NE(canvas, nullptr);
  const char* topRow[] = {"TopBar", "TopBar/RaceTimer", "BtnsPanel/RouteMap",
                          "BtnsPanel/PauseButton", "ScoreGroup"};
  struct Case {
    glm::vec2 screen;
    float dpi;
  };
  const Case cases[] = {{{1280, 720}, 160}, {{1920, 1080}, 160}, {{720, 1280}, 160},
                        {{720, 1280}, 320}, {{500, 700}, 160},   {{1680, 720}, 240}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(int(c.screen.x)) + "x" + std::to_string(int(c.screen.y)) + " at " +
                 std::to_string(int(c.dpi)) + " dpi");
    cs::UiServer::Of(engine).SetScreenSize(c.screen);
    application().SetScreenDpi(c.dpi);
    StepFrames(2);  // the network measures the banner, then the HUD moves
    const auto areas = manager->ShownBannerAreas();
    ASSERT_EQ(areas.size(), 1u);
    const cs::Rect banner = areas[0];
    EXPECT_FLOAT_EQ(banner.max().y, c.screen.y) << "along the top edge";
    for (const char* name : topRow) {
      cs::Transform* t = canvas->transform().Find(name);
      ASSERT_NE(t, nullptr) << name;
      const cs::Rect r = t->gameObject().GetComponent<cs::RectTransform>()->screenRect();
      EXPECT_LE(r.max().y, banner.min.y + 0.5f) << name << " is below the banner";
      EXPECT_GE(r.min.y, 0.0f) << name;
    }
  }
  // The banner goes: the top row comes back up to the screen's edge.
  cs::UiServer::Of(engine).SetScreenSize({1280, 720});
  application().SetScreenDpi(160);
  manager->HideBannerTop();
  StepFrames(2);
  const cs::Rect bar = canvas->transform()
                           .Find("TopBar")
                           ->gameObject()
                           .GetComponent<cs::RectTransform>()
                           ->screenRect();
  EXPECT_NEAR(bar.max().y, 712.0f, 0.5f);
}

}  // namespace
}  // namespace curbside
