// The HUD's driving controls write the level's CarControls: the HUD as the
// scene builds it, with a CarControls of its own and no level behind it.
#include <memory>
#include <string>
#include <vector>

#include "core/Constants.h"
#include "gameplay/CarControls.h"
#include "hud/UIManager.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PrefStore.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiServer.h"
#include "scenes/HudBuilder.h"
#include "support/EngineFixture.h"

namespace curbside {
namespace {

using Flag = bool CarControls::*;

class HudControlsTest : public testing::EngineFixture {
 protected:
  HudControlsTest() {
    prefs().Install(store_.get());
    // The steering buttons show in this mode only.
    Constants::SetVehicleControl(prefs(), "buttons");
  }
  ~HudControlsTest() override { prefs().Install(nullptr); }

  // The HUD with its controls shown (as after the countdown).
  void Build() {
    cs::UiServer::Of(engine).SetScreenSize({1280, 720});
    sceneManager().Register("Hud", 0, [this](cs::Scene& s) {
      ui = HudBuilder::Build(s).ui;
      controls = s.CreateGameObject("Level")->AddComponent<CarControls>();
      ui->controls = controls;
    });
    sceneManager().LoadScene("Hud");
    StepFrames(2);
    ui->BtnsPanel->SetActive(true);
  }

  glm::vec2 CentreOf(const std::string& name) {
    cs::GameObject* go = Find(name);
    EXPECT_NE(go, nullptr) << name;
    return go ? go->GetComponent<cs::RectTransform>()->screenRect().center() : glm::vec2(0.0f);
  }

  // Which of the controls' flags are held: gas, brake, left, right, gasHeld.
  std::vector<bool> Held() const {
    return {controls->gasButton, controls->brakeButton, controls->leftButton, controls->rightButton,
            controls->gasHeld};
  }

  UIManager* ui = nullptr;
  CarControls* controls = nullptr;

 private:
  std::unique_ptr<cs::PrefStore> store_ = cs::PrefStore::OpenInMemory();
};

// Each control holds its flags from the press on until the last pointer on
// it lets go; GAS holds the accelerator the fuel gauge counts as well.
TEST_F(HudControlsTest, EachDrivingControlHoldsItsFlagsFromPressToRelease) {
  Build();
  struct Case {
    const char* button;
    std::vector<bool> held;  // as Held() reads them while pressed
  } cases[] = {
      {"AcceleratorButton", {true, false, false, false, true}},
      {"BrakeButton", {false, true, false, false, false}},
      {"LeftButton", {false, false, true, false, false}},
      {"RightButton", {false, false, false, true, false}},
  };
  auto& events = cs::EventSystem::Ensure(engine);
  const std::vector<bool> none(5, false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    const glm::vec2 at = CentreOf(c.button);
    events.PointerDown(at, 1);
    EXPECT_EQ(Held(), c.held) << "at the press itself";
    events.PointerDown(at, 2);
    events.PointerUp(at, 1);
    StepFrames(2);
    EXPECT_EQ(Held(), c.held) << "while a second pointer holds it";
    events.PointerUp(at, 2);
    EXPECT_EQ(Held(), none) << "at the last release";
  }
}

// Hiding the controls (the pause, the end panels) lets go of everything
// they held.
TEST_F(HudControlsTest, HidingTheControlsLetsGoOfWhatTheyHeld) {
  Build();
  auto& events = cs::EventSystem::Ensure(engine);
  events.PointerDown(CentreOf("AcceleratorButton"), 1);
  events.PointerDown(CentreOf("LeftButton"), 2);
  ASSERT_EQ(Held(), (std::vector<bool>{true, false, true, false, true}));
  ui->HideControls();
  EXPECT_EQ(Held(), std::vector<bool>(5, false));
}

}  // namespace
}  // namespace curbside
