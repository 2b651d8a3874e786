// The intro cut-scene of the shipped "MainMenu" scene: its timetable at 60
// and at 20 frames a second, the first and later visits, the skip button
// (early, during a fade, hidden), steps with their objects missing, and the
// menu autoplay's skip.
#include <memory>
#include <string>

#include "core/GameIdentity.h"
#include "core/PrefKeys.h"
#include "frontend/MainMenuManager.h"
#include "frontend/MenuAutoplay.h"
#include "frontend/MenuRun.h"
#include "frontend/ScreenFaderSB.h"
#include "frontend/Task_1.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PrefStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "scenes/RunOptions.h"
#include "scenes/SceneRegistry.h"
#include "support/EngineFixture.h"

namespace curbside {
namespace {

// Loads the registered "MainMenu" scene over a store in memory. The store lives as long as the
// test, so a second OpenMenu in the same test is a later visit by the same player, and recorded
// events add up over both visits.
class IntroTest : public testing::EngineFixture {
 protected:
  IntroTest() : store_(cs::PrefStore::OpenInMemory()) {
    prefs().Install(store_.get());
    cs::AudioSystem::Install(engine);
    engine.events().SetRecording(true);
    MenuRun::Of(engine).autoplayLevelsStarted = 0;
    SceneRegistry::RegisterAll(engine);
    // Registered after RegisterAll so that this builder is the one used: a load of "GamePlay" then
    // builds a single empty object.
    engine.sceneManager().Register("GamePlay", 2, [](cs::Scene& s) { s.CreateGameObject("Game"); });
  }
  // The body runs before the members are destroyed, so the preferences let go of the store while
  // it still exists. Autoplay goes back to Off because one test turns it on.
  ~IntroTest() override {
    RunOptions::Of(engine).autoplay = RunOptions::Autoplay::Off;
    prefs().Install(nullptr);
  }

  // Opens the menu and runs until the intro's component has started.
  void OpenMenu(double dt = kFrame) {
    // RunTo steps with this same length, so a test picks its frame rate once, here.
    dt_ = dt;
    engine.sceneManager().LoadScene("MainMenu");
    engine.Step(dt_);
    engine.Step(dt_);
    intro = engine.FindObjectOfType<Task_1>(true);
    ASSERT_NE(intro, nullptr);
    // One frame thus counts as already elapsed: at 20 frames a second, RunTo(1.0) straight after
    // OpenMenu takes 19 steps, not 20. The 1e-6 in RunTo keeps rounding in the summed time from
    // costing an extra frame.
    start_ = engine.time().time() - dt_;  // Start ran in the last frame
  }
  // Runs until `seconds` of game time since the intro started.
  void RunTo(double seconds) {
    while (engine.time().time() - start_ < seconds - 1e-6) engine.Step(dt_);
  }
  // Reads the object's own flag, whatever its parents do, while Visible also needs every parent
  // active. Both give false for a null reference, so an EXPECT_FALSE alone does not prove that the
  // field was set.
  bool Shown(const cs::Ref<cs::GameObject>& o) const { return o && o->activeSelf(); }
  bool Visible(const cs::Ref<cs::GameObject>& o) const { return o && o->activeInHierarchy(); }
  bool MainPanelVisible() {
    return MainMenuManager::instance(engine) &&
           Visible(MainMenuManager::instance(engine)->mainMenuPanel);
  }
  // Without a fader the result is -1, which lies outside 0 to 1, so a check for clear or for
  // opaque fails instead of passing by accident.
  float FaderAlpha() {
    return ScreenFaderSB::SF_Instance(engine)
               ? ScreenFaderSB::SF_Instance(engine)->FaderImage->color.a
               : -1.0f;
  }
  // Counts over the whole test and not per visit: two visits that both play the intro give 2 for
  // "started".
  int IntroEvents(const std::string& step) const {
    int n = 0;
    for (auto& e : engine.events().recorded())
      if (e.type == "intro") n += std::get<std::string>(*e.Get("step")) == step;
    return n;
  }
  void PressSkip() { intro->SkipBtn->GetComponent<cs::Button>()->Press(); }

  std::unique_ptr<cs::PrefStore> store_;
  // Belongs to the menu scene loaded last. OpenMenu looks it up again, so after loading another
  // scene it must not be used until the next OpenMenu.
  Task_1* intro = nullptr;
  double dt_ = kFrame;
  double start_ = 0.0;
};

TEST_F(IntroTest, TheFirstVisitPlaysTheIntroAndCountsItSeenFromTheFirstFrame) {
  OpenMenu();
  // Read while the intro is still playing: leaving it halfway already counts as having seen it.
  EXPECT_EQ(prefs().GetInt(prefkeys::kVideoPlayCounter), 1);
  EXPECT_TRUE(intro->playing());
  EXPECT_TRUE(Visible(intro->Animation_Panel));
  EXPECT_TRUE(Visible(intro->SkipBtn));
  EXPECT_TRUE(Visible(intro->Camera_Start));
  EXPECT_FALSE(MainPanelVisible());
  EXPECT_EQ(IntroEvents("started"), 1);
}

TEST_F(IntroTest, ALaterVisitShowsTheMainPanelAtOnce) {
  OpenMenu();
  // One second in, the intro is far from its end, so the next visit skips it although it never
  // finished.
  RunTo(1.0);
  OpenMenu();  // the same store, a new visit
  EXPECT_FALSE(intro->playing());
  EXPECT_FALSE(Visible(intro->Animation_Panel));
  EXPECT_TRUE(MainPanelVisible());
  RunTo(40.0);
  EXPECT_EQ(IntroEvents("started"), 1);
  EXPECT_EQ(IntroEvents("finished"), 0);
}

TEST_F(IntroTest, AVisitToTheMissionHubMakesTheIntroPlayAgain) {
  OpenMenu();
  PressSkip();
  engine.sceneManager().LoadScene("MissionMenu");
  StepFrames(3);
  ASSERT_EQ(engine.activeScene().name(), "MissionMenu");
  // The hub puts the counter back to 0, and that is what lets the next visit play the intro.
  EXPECT_EQ(prefs().GetInt(prefkeys::kVideoPlayCounter), 0);
  OpenMenu();
  EXPECT_TRUE(intro->playing());
  EXPECT_EQ(IntroEvents("started"), 2);
}

// The timetable, at the frame rate of a phone and of a slow one. At 20
// frames a second the fade to opaque at 19.7 s is still under way when the
// fade back comes at 20.5 s; the screen must still clear.
class IntroTimetableTest : public IntroTest, public ::testing::WithParamInterface<int> {};

TEST_P(IntroTimetableTest, TheStepsComeOnTheirTimesAndTheScreenEndsClear) {
  // Each check keeps some distance from the step it tests, so it holds at both rates. A frame at
  // 20 a second lasts 0.05 s, and the checks at 28.1 s and 28.3 s leave four such frames for the
  // step between them.
  OpenMenu(1.0 / GetParam());
  cs::Animator* customer = intro->customer->GetComponent<cs::Animator>();
  RunTo(4.9);
  EXPECT_FALSE(Shown(intro->Camera2));
  RunTo(5.5);
  EXPECT_TRUE(Shown(intro->Camera2));
  EXPECT_TRUE(Shown(intro->Camera_Start));
  RunTo(6.5);
  EXPECT_FALSE(Shown(intro->Camera_Start));
  RunTo(10.5);
  EXPECT_FALSE(Shown(intro->Camera2));
  EXPECT_GT(FaderAlpha(), 0.2f) << "fading to opaque";
  RunTo(11.9);
  EXPECT_FLOAT_EQ(FaderAlpha(), 1.0f);
  EXPECT_FALSE(Shown(intro->Camera3));
  RunTo(12.5);
  EXPECT_TRUE(Shown(intro->Camera3));
  EXPECT_EQ(customer->currentState(), "Call");
  RunTo(13.5);
  EXPECT_FLOAT_EQ(FaderAlpha(), 0.0f);
  // Taken while the customer still stands. The walk begins at 17 s, so by 20.4 s it covers 3.4 s
  // at one metre a second, or 3.4 m; the tolerance of 0.1 m absorbs two of the slow frames. It has
  // to be measured before 20.6 s, when the customer is hidden.
  const glm::vec3 before = intro->customer->transform().position();
  RunTo(17.5);
  EXPECT_TRUE(intro->Movementchk);
  EXPECT_EQ(customer->currentState(), "Walk");
  RunTo(20.4);
  EXPECT_NEAR(glm::length(intro->customer->transform().position() - before), 3.4f, 0.1f)
      << "a metre a second from 17 s";
  EXPECT_TRUE(Visible(intro->customer));
  RunTo(20.6);
  EXPECT_FALSE(Shown(intro->customer));
  EXPECT_TRUE(Shown(intro->cameralast));
  EXPECT_TRUE(Shown(intro->Taxi1));
  RunTo(21.3);
  EXPECT_FALSE(Shown(intro->Taxi1));
  EXPECT_TRUE(Shown(intro->Taxi2));
  RunTo(23.0);
  EXPECT_FLOAT_EQ(FaderAlpha(), 0.0f) << "the view after the cut is clear";
  RunTo(28.1);
  EXPECT_FALSE(Shown(intro->Femeale_EndPoint));
  EXPECT_FLOAT_EQ(FaderAlpha(), 1.0f);
  RunTo(28.3);
  EXPECT_TRUE(Shown(intro->Femeale_EndPoint));
  // The chime is found by its object's name, since it sits on the scene's "Camera" object and is
  // not reached through a field of the intro.
  auto* chime = engine.Find("Camera")->GetComponent<cs::AudioSource>();
  EXPECT_FALSE(chime->enabled());
  RunTo(29.3);
  EXPECT_TRUE(chime->enabled());
  RunTo(31.1);
  EXPECT_TRUE(intro->playing());
  EXPECT_FALSE(MainPanelVisible());
  RunTo(31.3);
  EXPECT_FALSE(intro->playing());
  EXPECT_TRUE(MainPanelVisible());
  EXPECT_FALSE(Visible(intro->Animation_Panel));
  EXPECT_FALSE(Shown(intro->SkipBtn));
  EXPECT_FLOAT_EQ(FaderAlpha(), 0.0f);
  EXPECT_FLOAT_EQ(engine.time().timeScale(), 1.0f);
  EXPECT_EQ(IntroEvents("finished"), 1);
  // No delayed step may be left over, or it would change the menu after the intro has ended.
  EXPECT_FALSE(intro->IsInvoking());
}

// The generator names the runs "60fps" and "20fps", so a failure tells its frame rate.
INSTANTIATE_TEST_SUITE_P(FrameRates, IntroTimetableTest, ::testing::Values(60, 20),
                         [](const auto& rate) { return std::to_string(rate.param) + "fps"; });

TEST_F(IntroTest, SkippingAtThreeSecondsShowsThePanelAndNoLaterStepRuns) {
  OpenMenu();
  RunTo(3.0);
  PressSkip();
  EXPECT_TRUE(MainPanelVisible());
  EXPECT_FALSE(Shown(intro->SkipBtn));
  EXPECT_FALSE(Visible(intro->Animation_Panel));
  EXPECT_TRUE(Shown(intro->Camera_Start)) << "no camera has changed";
  EXPECT_FALSE(Shown(intro->Camera2));
  // Past the full timetable, which ends by 31.3 s, so any step that survived the skip would have
  // shown itself. The customer is still shown because the step that hides it, between 20.4 s and
  // 20.6 s, was cancelled.
  RunTo(35.0);
  EXPECT_FALSE(Shown(intro->Camera2));
  EXPECT_FALSE(Shown(intro->Taxi2));
  EXPECT_TRUE(Shown(intro->customer));
  EXPECT_EQ(IntroEvents("skipped"), 1);
  EXPECT_EQ(IntroEvents("finished"), 0);
}

TEST_F(IntroTest, SkippingDuringAFadeLeavesTheMenuClear) {
  OpenMenu();
  RunTo(10.3);
  // IsFadeIn is true while the screen goes towards opaque, not towards clear. Skipping now has to
  // turn the fade round as well as cancel the later steps, or the menu would end up behind a dark
  // screen.
  ASSERT_TRUE(ScreenFaderSB::SF_Instance(engine)->IsFadeIn);
  PressSkip();
  EXPECT_FALSE(intro->IsInvoking());
  RunTo(11.5);
  EXPECT_FLOAT_EQ(FaderAlpha(), 0.0f);
  EXPECT_FALSE(ScreenFaderSB::SF_Instance(engine)->IsFadeIn);
  EXPECT_TRUE(MainPanelVisible());
  RunTo(13.0);
  EXPECT_FALSE(Shown(intro->Camera3));
}

TEST_F(IntroTest, AHiddenSkipButtonDoesNothing) {
  OpenMenu();
  RunTo(2.0);
  intro->SkipBtn->SetActive(false);
  // Called directly, past the button, so that the handler's own check is what gets tested.
  intro->Skip_Button();
  EXPECT_TRUE(intro->playing()) << "a hidden button is no skip";
  intro->SkipBtn->SetActive(true);
  PressSkip();
  // With the intro over, a further call must leave the time scale alone; setting it to 1 would
  // lift the pause.
  engine.time().SetTimeScale(0.0f);  // a pause after the intro
  intro->Skip_Button();
  EXPECT_FLOAT_EQ(engine.time().timeScale(), 0.0f);
  EXPECT_EQ(IntroEvents("skipped"), 1);
}

// A bare intro: no fader, customer, cameras, "Camera" object or panels. Each
// step logs what it misses and the timetable still ends.
TEST(IntroAloneTest, EveryStepToleratesItsMissingObjects) {
  cs::Engine engine{cs::EngineConfig{.headless = true,
                                     .seed = 3,
                                     .identity = GameIdentity::Get(),
                                     .webBase = curbside::testing::kNoWebOrigin}};
  auto store = cs::PrefStore::OpenInMemory();
  cs::PlayerPrefs::Of(engine).Install(store.get());
  cs::GameObject* panel = engine.activeScene().CreateGameObject("Panel");
  panel->SetActive(false);
  auto* intro = engine.activeScene().CreateGameObject("Intro")->AddComponent<Task_1>();
  intro->GamePlay_Panel = panel;
  cs::GameObject* customer = engine.activeScene().CreateGameObject("Customer");
  intro->customer = customer;  // no animator, no character controller
  // 33 * 60 steps of 1/60 s make 33 s, a little more than the whole timetable.
  for (int i = 0; i < 33 * 60; ++i) engine.Step(1.0 / 60.0);
  EXPECT_EQ(intro->state(), Task_1::State::Finished);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_FALSE(customer->activeSelf());
  // Locals are destroyed in reverse order, so the store goes before the engine; the preferences
  // must drop it first.
  cs::PlayerPrefs::Of(engine).Install(nullptr);
}

TEST_F(IntroTest, TheMenuAutoplaySkipsTheIntroWithItsFirstPress) {
  RunOptions::Of(engine).autoplay = RunOptions::Autoplay::Drive;
  OpenMenu();
  RunTo(0.3);
  EXPECT_TRUE(intro->playing());
  // The first press falls between 0.3 s and 0.6 s.
  RunTo(0.6);
  EXPECT_EQ(IntroEvents("skipped"), 1);
  EXPECT_TRUE(Visible(MainMenuManager::instance(engine)->levelSelectionParent))
      << "the same press opens the level grid";
}

}  // namespace
}  // namespace curbside
