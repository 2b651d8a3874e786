// The splash's tap, the loading overlay's background load, bar, percentage
// and interstitial, and the screen fader's steps.
#include <memory>
#include <string>

#include "frontend/Loading.h"
#include "frontend/ScreenFaderSB.h"
#include "frontend/SplashUI.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameEvents.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PrefStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiServer.h"
#include "scenes/FaderBuilder.h"
#include "scenes/LoadingTemplate.h"
#include "services/AdsManager.h"
#include "support/EngineFixture.h"

namespace curbside {
namespace {

// Drives the splash and the loading overlay through real scene changes and checks the outcome from
// the active scene, the recorded engine events and the overlay's widgets. The constructor
// registers five scenes; two of them share BuildFirst, which stores the newest splash and overlay
// in the fixture. A test opens a scene, asks for a load, then steps frames, because progress and
// activation advance only as frames pass. The fader tests further down use a fixture of their own,
// and judge each fade by the image's alpha and the two fade flags.
class SplashLoadingTest : public testing::EngineFixture {
 protected:
  SplashLoadingTest() : store_(cs::PrefStore::OpenInMemory()) {
    prefs().Install(store_.get());
    events().SetRecording(true);
    auto empty = [](cs::Scene& s) { s.CreateGameObject("Content"); };
    sceneManager().Register("First", 0, [this](cs::Scene& s) { BuildFirst(s); });
    sceneManager().Register("MainMenu", 1, empty);
    // This name and the next differ only in the case of one letter. Both must stay registered for
    // the interstitial test to tell them apart.
    sceneManager().Register("GamePlay", 2, empty);
    sceneManager().Register("Gameplay", 3, empty);
    // Same contents as "First" under another name and build index, so a difference in behaviour
    // comes from the scene and not from its objects.
    sceneManager().Register("Other", 4, [this](cs::Scene& s) { BuildFirst(s); });
  }
  // The preferences hold a plain pointer to the store, so it is taken back here, before the member
  // store_ is destroyed after this body.
  ~SplashLoadingTest() override { prefs().Install(nullptr); }

  // A scene with the splash and a loading overlay copied from its template.
  void BuildFirst(cs::Scene& s) {
    // Each build overwrites splash and loading, so after a second Open they refer to the new
    // scene's objects.
    auto* canvas = s.CreateGameObject("Canvas");
    canvas->AddComponent<cs::Canvas>();
    splash = canvas->AddComponent<SplashUI>();
    splash->Loading_txt =
        s.CreateGameObject("Status", &canvas->transform())->AddComponent<cs::Text>();
    loading = Instantiate(LoadingTemplate::Prefab(), &canvas->transform())->GetComponent<Loading>();
  }
  void Open(const char* scene) {
    sceneManager().LoadScene(scene);
    Step(kFrame);
  }
  // Counts since the recording was last cleared. Each comparison adds 1 or 0.
  int Loads(const std::string& scene) const {
    int n = 0;
    for (auto& e : events().recorded())
      if (e.type == "scene_loaded") n += std::get<std::string>(*e.Get("scene")) == scene;
    return n;
  }
  int LoadingPlacements() const {
    int n = 0;
    for (auto& e : events().recorded())
      if (e.type == "ad_placement") n += std::get<std::string>(*e.Get("placement")) == "OnLoading";
    return n;
  }

  std::unique_ptr<cs::PrefStore> store_;
  cs::Ref<SplashUI> splash;
  cs::Ref<Loading> loading;
};

TEST_F(SplashLoadingTest, TheSplashLoadsTheMenuOnceHoweverOftenItIsTapped) {
  Open("First");
  cs::Ref<Loading> overlay = loading;
  Destroy(&overlay->gameObject());          // only the tap loads here
  // The splash sits on the canvas object and the status text is its child, so keeping that object
  // also keeps the label read at the end.
  DontDestroyOnLoad(splash->gameObject());  // keep it to tap again
  Step(kFrame);
  EXPECT_EQ(application().sleepTimeout(), cs::Application::kSleepNever);
  splash->SceneChange();
  splash->SceneChange();
  Step(kFrame);
  EXPECT_EQ(activeScene().name(), "MainMenu");
  // A tap with the menu already active must not load it again, so the count below stays at 1.
  splash->SceneChange();
  StepFrames(3);
  EXPECT_EQ(Loads("MainMenu"), 1);
  EXPECT_EQ(splash->Loading_txt->text, "Loading...");
}

TEST_F(SplashLoadingTest, TheOverlayLoadsTheMenuByItselfOnlyInTheFirstScene) {
  const struct {
    const char* scene;
    bool loadsMenu;
  } cases[] = {{"First", true}, {"Other", false}};
  for (const auto& k : cases) {
    // Without this the menu load of the "First" case would still be counted in the "Other" case,
    // which expects 0.
    events().ClearRecorded();
    Open(k.scene);
    StepFrames(30);
    EXPECT_EQ(Loads("MainMenu"), k.loadsMenu ? 1 : 0) << k.scene;
    EXPECT_EQ(activeScene().name(), k.loadsMenu ? "MainMenu" : k.scene);
    if (!k.loadsMenu) {
      EXPECT_FALSE(loading->asynchOperation) << "waits for a request";
      loading->LoadScene("MainMenu");
      StepFrames(10);
      EXPECT_EQ(activeScene().name(), "MainMenu");
    }
  }
}

TEST_F(SplashLoadingTest, TheLoadingInterstitialComesOnceOnlyForGameplaySpelledSo) {
  cs::SimulatedAdNetwork::Install(engine, {});
  AdsManager::CreateIn(activeScene());
  Step(kFrame);
  sceneManager().SetAsyncLoadFrames(20);
  const struct {
    const char* scene;
    int placements;
  } cases[] = {{"Gameplay", 1}, {"GamePlay", 0}, {"MainMenu", 0}};
  for (const auto& k : cases) {
    Open("Other");
    // The recording is not cleared between cases, so each case compares against a count taken
    // after its scene has opened.
    const int before = LoadingPlacements();
    loading->LoadScene(k.scene);
    StepFrames(30);
    EXPECT_EQ(activeScene().name(), k.scene);
    EXPECT_EQ(LoadingPlacements() - before, k.placements) << k.scene;
  }
  Open("Other");
  const int before = LoadingPlacements();
  // No name is passed here, so the interstitial has to follow from the scene the index stands for.
  loading->LoadScene(3);  // "Gameplay" by build index
  StepFrames(30);
  EXPECT_EQ(LoadingPlacements() - before, 1);
}

TEST_F(SplashLoadingTest, ActivationIsReleasedExactlyAtPointNine) {
  sceneManager().SetAsyncLoadFrames(9);  // 0.1 a frame
  Open("Other");
  loading->LoadScene("MainMenu");
  // Taken now because the overlay goes away with its scene at the switch, while isDone() is read
  // after it.
  auto op = loading->asynchOperation;
  ASSERT_TRUE(op);
  int frames = 0;
  // The limit of 20 frames keeps a stalled load from hanging the test.
  while (op->progress() < 0.9f && frames < 20) {
    Step(kFrame);
    ++frames;
    EXPECT_EQ(activeScene().name(), "Other");
    if (op->progress() < 0.9f) {
      EXPECT_FALSE(op->allowSceneActivation) << op->progress();
    }
  }
  EXPECT_EQ(op->progress(), 0.9f);
  EXPECT_EQ(activeScene().name(), "Other") << "held at 0.9 until the overlay sees it";
  Step(kFrame);  // the overlay releases it; the switch ends the frame
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(activeScene().name(), "MainMenu");
}

TEST_F(SplashLoadingTest, TheBarAndTheLabelFollowTheProgress) {
  // Four frames to reach 0.9 make 0.225 a frame. The overlay's update reads the progress before
  // that frame's advance, so the bar trails by one frame: it reads 0, 0.225, then 0.45.
  sceneManager().SetAsyncLoadFrames(4);
  Open("Other");
  cs::Ref<cs::Image> bar = loading->LoadingFiller;
  cs::Ref<cs::Text> label = loading->LoadingPercentage;
  loading->LoadScene("MainMenu");
  StepFrames(3);  // progress 0.225 x 2, read by the third frame's update
  EXPECT_FLOAT_EQ(bar->fillAmount(), 0.45f);
  EXPECT_EQ(label->text, "45 %");
}

// The percentage is rounded to at most two decimals and trailing zeros are dropped: 0.12345 is
// 12.345 and gives "12.35 %", while 0.125 gives "12.5 %".
TEST(LoadingPercentageTest, TextsOfTheLoadingPercentage) {
  const struct {
    float progress;
    const char* text;
  } cases[] = {{0.45f, "45 %"}, {0.9f, "90 %"},        {0.125f, "12.5 %"},   {0.0f, "0 %"},
               {1.0f, "100 %"}, {0.12345f, "12.35 %"}, {0.3333f, "33.33 %"}, {0.001f, "0.1 %"}};
  for (const auto& k : cases)
    EXPECT_EQ(Loading::FormatPercentage(k.progress), k.text) << k.progress;
}

// Fading in means the overlay's alpha rises from 0 to 1 and hides the screen; fading out brings it
// back to 0.
class ScreenFaderTest : public testing::EngineFixture {
 protected:
  void SetUp() override {
    BeginConstruction();
    fader = FaderBuilder::Build(activeScene());
    EndConstruction();
    Step(kFrame);
  }
  float Alpha() const { return fader->FaderImage->color.a; }
  ScreenFaderSB* fader = nullptr;
};

TEST_F(ScreenFaderTest, TheFaderCoversTheScreenWithoutCatchingPresses) {
  EXPECT_EQ(ScreenFaderSB::SF_Instance(engine).Get(), fader);
  const cs::Rect r = fader->FaderImage->rectTransform()->screenRect();
  EXPECT_EQ(r.min, glm::vec2(0.0f));
  EXPECT_EQ(r.size, cs::UiServer::Of(engine).screenSize());
  EXPECT_FLOAT_EQ(Alpha(), 0.0f);
  fader->FadeIn();
  StepFrames(60);
  EXPECT_GE(Alpha(), 1.0f);
  // Checked while the overlay is opaque, so the press does not get through merely because the
  // image is invisible.
  EXPECT_EQ(cs::EventSystem::Ensure(engine).RaycastTop({640, 360}), nullptr);
}

TEST_F(ScreenFaderTest, AFadeOutBeforeTheFadeInEndsTurnsTheScreenBack) {
  fader->FadeIn();
  StepFrames(17);  // 0.3 s after the fade-in began, at 60 frames a second
  fader->FadeOut();
  EXPECT_FALSE(fader->IsFadeIn) << "the fade-out ends the fade-in";
  EXPECT_TRUE(fader->IsFadeOut);
  StepFrames(30);
  EXPECT_FLOAT_EQ(Alpha(), 0.0f);
  EXPECT_FALSE(fader->IsFadeOut);
}

TEST_F(ScreenFaderTest, AFullFadeTakesAboutThirtyEightFramesAndStopsAtOpaque) {
  fader->FadeIn();
  // The request itself counts as the first frame, so 37 steps give 38.
  int frames = 1;
  while (fader->IsFadeIn && frames < 100) {
    Step(kFrame);
    ++frames;
  }
  EXPECT_NEAR(frames, 38, 1);
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
}

TEST_F(ScreenFaderTest, FadingOutATransparentOverlayEndsAtOnceAtZero) {
  // No frame is stepped before the checks, so the request alone must end the fade. The frames
  // after it show that alpha does not drop below 0.
  fader->FadeOut();
  EXPECT_FLOAT_EQ(Alpha(), 0.0f);
  EXPECT_FALSE(fader->IsFadeOut);
  StepFrames(5);
  EXPECT_FLOAT_EQ(Alpha(), 0.0f);
}

// The intro's fade to opaque at 19.7 s and back at 20.5 s, at 20 frames a
// second: the first fade has not ended when the second is asked for, which
// once left both running and the screen part-dark for good.
TEST_F(ScreenFaderTest, AtTwentyFramesASecondAnOverlappingFadeBackStillClearsTheScreen) {
  constexpr double kSlow = 1.0 / 20.0;
  fader->FadeIn();
  StepFrames(15, kSlow);  // 0.8 s on, 0.75 s of it after the request
  // The overlap is what this test needs. At 60 frames a second a full fade takes about 38 frames,
  // or 0.63 s, yet here it is unfinished after 0.75 s, so its length depends on the frame rate.
  EXPECT_TRUE(fader->IsFadeIn) << "still fading in at 20 fps";
  EXPECT_GT(Alpha(), 0.5f);
  EXPECT_LT(Alpha(), 1.0f);
  fader->FadeOut();
  StepFrames(20, kSlow);
  EXPECT_FLOAT_EQ(Alpha(), 0.0f);
  // Both flags must be down, since a fade still running would go on changing the alpha after this
  // point.
  EXPECT_FALSE(fader->IsFadeIn);
  EXPECT_FALSE(fader->IsFadeOut);
}

}  // namespace
}  // namespace curbside
