// What a press on the gameplay screen reaches: the road (to drive with the
// mouse or a finger) or a control.
#include "hud/UIManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "scenes/HudBuilder.h"
#include "support/EngineFixture.h"

namespace curbside {
namespace {

class HudPointerTest : public testing::EngineFixture {};

TEST_F(HudPointerTest, APressOnTheRoadIsNotTakenByTheInvisibleControlsGroup) {
  cs::Canvas::SetScreenSize({1280, 720});
  engine.sceneManager().Register("Hud", 0, [](cs::Scene& s) { HudBuilder::Build(s); });
  engine.sceneManager().LoadScene("Hud");
  StepFrames(2);
  auto& events = cs::EventSystem::Ensure(engine);
  auto* ui = engine.FindObjectOfType<UIManager>();
  ASSERT_NE(ui, nullptr);
  ui->BtnsPanel->SetActive(true);  // as after the countdown
  EXPECT_FALSE(events.IsPointerOverUI({640, 150})) << "the road below the car";
  cs::GameObject* pause = engine.Find("PauseButton");
  ASSERT_NE(pause, nullptr);
  const glm::vec2 onPause = pause->GetComponent<cs::RectTransform>()->screenRect().center();
  EXPECT_TRUE(events.IsPointerOverUI(onPause));
}

}  // namespace
}  // namespace curbside
