// Where the HUD's pieces sit on screens of every shape: the top row and the
// messages stay on screen and apart, and a portrait screen draws them larger.
#include <string>
#include <vector>

#include "platform/engine/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiServer.h"
#include "scenes/HudBuilder.h"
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

}  // namespace
}  // namespace curbside
