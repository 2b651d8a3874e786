// What a press on the gameplay screen reaches: the road (to drive with the
// mouse or a finger) or a control.
#include "hud/UIManager.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiServer.h"
#include "scenes/HudBuilder.h"
#include "support/EngineFixture.h"

namespace curbside {
namespace {

class HudPointerTest : public testing::EngineFixture {};

TEST_F(HudPointerTest, APressOnTheRoadIsNotTakenByTheInvisibleControlsGroup) {
  cs::UiServer::Of(engine).SetScreenSize({1280, 720});
  sceneManager().Register("Hud", 0, [](cs::Scene& s) { HudBuilder::Build(s); });
  sceneManager().LoadScene("Hud");
  StepFrames(2);
  auto& events = cs::EventSystem::Ensure(engine);
  auto* ui = FindObjectOfType<UIManager>();
  ASSERT_NE(ui, nullptr);
  ui->BtnsPanel->SetActive(true);  // as after the countdown
  EXPECT_FALSE(events.IsPointerOverUI({640, 150})) << "the road below the car";
  cs::GameObject* pause = Find("PauseButton");
  ASSERT_NE(pause, nullptr);
  const glm::vec2 onPause = pause->GetComponent<cs::RectTransform>()->screenRect().center();
  EXPECT_TRUE(events.IsPointerOverUI(onPause));
}

// The middle of the view holds the countdown's label, empty once the game
// runs, and the message lines: none of them takes a press meant for the
// road, whatever they show. The panels behind real controls still do.
TEST_F(HudPointerTest, APressInTheMiddleOfTheViewReachesTheRoad) {
  cs::UiServer::Of(engine).SetScreenSize({1280, 720});
  sceneManager().Register("Hud", 0, [](cs::Scene& s) { HudBuilder::Build(s); });
  sceneManager().LoadScene("Hud");
  StepFrames(2);
  auto& events = cs::EventSystem::Ensure(engine);
  auto* ui = FindObjectOfType<UIManager>();
  ASSERT_NE(ui, nullptr);
  ui->BtnsPanel->SetActive(true);
  ui->StartTimer->text = "";
  EXPECT_FALSE(events.IsPointerOverUI({640, 360})) << "the empty countdown label";
  ui->StartTimer->text = "GO";
  EXPECT_FALSE(events.IsPointerOverUI({640, 400})) << "the countdown label is decoration";
  ui->motivationParent->SetActive(true);
  ui->motivationMessageText->text = "Great Driving!";
  const glm::vec2 onMotivation =
      ui->motivationParent->GetComponent<cs::RectTransform>()->screenRect().center();
  EXPECT_FALSE(events.IsPointerOverUI(onMotivation)) << "a message on a transparent panel";
  cs::GameObject* gas = Find("AcceleratorButton");
  ASSERT_NE(gas, nullptr);
  EXPECT_TRUE(events.IsPointerOverUI(gas->GetComponent<cs::RectTransform>()->screenRect().center()))
      << "a press on its caption reaches the pedal";
}

// The bay's fill timer stays up, full and green, once the car has parked:
// the level-clear panel that follows, the failed panel and the pause menu
// are drawn over it, not under it.
TEST_F(HudPointerTest, ThePanelsCoverTheBaysFillTimer) {
  cs::UiServer::Of(engine).SetScreenSize({1280, 720});
  cs::Image* timer = nullptr;
  sceneManager().Register("Hud", 0,
                          [&timer](cs::Scene& s) { timer = HudBuilder::Build(s).parkingTimer; });
  sceneManager().LoadScene("Hud");
  StepFrames(2);
  auto& events = cs::EventSystem::Ensure(engine);
  auto* ui = FindObjectOfType<UIManager>();
  ASSERT_NE(ui, nullptr);
  ASSERT_NE(timer, nullptr);
  cs::GameObject* timerPanel = &timer->transform().parent()->gameObject();
  timerPanel->SetActive(true);  // as a parked bay leaves it
  timer->SetEnabled(true);
  timer->SetFillAmount(1.0f);
  const glm::vec2 onTimer = timer->GetComponent<cs::RectTransform>()->screenRect().center();
  ASSERT_EQ(events.RaycastTop(onTimer), timerPanel);
  for (cs::GameObject* panel :
       {ui->levelClearPanel.Get(), ui->gameOverPanel.Get(), ui->pausePanel.Get()}) {
    ASSERT_NE(panel, nullptr);
    SCOPED_TRACE(panel->name);
    panel->SetActive(true);
    const cs::GameObject* top = events.RaycastTop(onTimer);
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(top == panel || top->transform().IsChildOf(panel->transform())) << top->name;
    panel->SetActive(false);
  }
}

}  // namespace
}  // namespace curbside
