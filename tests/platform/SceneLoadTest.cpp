// Scene loads: by name and index at the end of the frame, background loads
// held at 0.9, missing scenes, persistent objects and templates.
#include "platform/engine/Prefab.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "support/EngineFixture.h"

namespace {

using curbside::testing::EngineFixture;

// The fixture registers three scenes and switches to Splash before each test body runs. The load
// tests then request another scene, step the engine and look at what is left. A request changes
// the active scene only during a step, so anything checked before it still sees the old one.
// Marker carries a number that shows whether an object lived through a load, was thrown away with
// a failed build, or was set up by a template.
class Marker : public cs::Component {
 public:
  int value = 0;
};

class SceneLoadTest : public EngineFixture {
 protected:
  void SetUp() override {
    auto& sm = sceneManager();
    sm.Register("Splash", 0, [](cs::Scene& s) { s.CreateGameObject("SplashRoot"); });
    sm.Register("MainMenu", 1, [](cs::Scene& s) { s.CreateGameObject("MenuRoot"); });
    // This builder makes an object before it throws, so a test can tell whether a partly built
    // scene is thrown away.
    sm.Register("Broken", 2, [](cs::Scene& s) {
      s.CreateGameObject("HalfBuilt")->AddComponent<Marker>();
      throw std::runtime_error("assets/levels/broken.json line 3: missing time budget");
    });
    // LoadScene is only a request; the step after it makes Splash active before a test body
    // starts.
    sm.LoadScene(0);
    Step(kFrame);
  }
};

TEST_F(SceneLoadTest, LoadsTakeEffectAtTheEndOfTheFrame) {
  EXPECT_EQ(activeScene().name(), "Splash");
  class Loader : public cs::Component {
   public:
    bool seenOldSceneAfterRequest = false;
    void Update() override {
      sceneManager().LoadScene("MainMenu");
      seenOldSceneAfterRequest = Find("SplashRoot") != nullptr;
    }
  };
  auto* loader = CreateGameObject("Loader")->AddComponent<Loader>();
  // The raw pointer dangles once the old scene goes, so the test keeps a Ref, which turns false
  // when its object is destroyed.
  cs::Ref<Loader> ref = loader;
  Step(kFrame);
  EXPECT_FALSE(ref) << "the old scene's objects are gone after the switch";
  EXPECT_EQ(activeScene().name(), "MainMenu");
  EXPECT_EQ(activeScene().buildIndex(), 1);
  EXPECT_NE(Find("MenuRoot"), nullptr);
}

TEST_F(SceneLoadTest, ARequestForASceneTheBuildLacksFailsWithoutEffect) {
  EXPECT_FALSE(sceneManager().LoadScene("Gameplay"));
  // Only indices 0 to 2 are registered, so 7 names no scene.
  EXPECT_FALSE(sceneManager().LoadScene(7));
  EXPECT_EQ(sceneManager().LoadSceneAsync("Nowhere"), nullptr);
  Step(kFrame);
  EXPECT_EQ(activeScene().name(), "Splash");
  EXPECT_NE(Find("SplashRoot"), nullptr);
}

TEST_F(SceneLoadTest, BackgroundLoadHoldsAtExactlyNineTenthsUntilReleased) {
  auto op = sceneManager().LoadSceneAsync("MainMenu");
  ASSERT_NE(op, nullptr);
  op->allowSceneActivation = false;
  float last = 0.0f;
  for (int i = 0; i < 30; ++i) {
    Step(kFrame);
    EXPECT_GE(op->progress(), last);
    last = op->progress();
  }
  // Compared exactly, with no tolerance, so that code waiting for progress to reach 0.9 can rely
  // on it.
  EXPECT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(activeScene().name(), "Splash");
  op->allowSceneActivation = true;
  Step(kFrame);
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(activeScene().name(), "MainMenu");
}

TEST_F(SceneLoadTest, ObjectsMarkedToSurviveKeepLivingAcrossLoads) {
  auto* keeper = CreateGameObject("Keeper");
  keeper->AddComponent<Marker>()->value = 5;
  auto* child = CreateGameObject("KeeperChild", &keeper->transform());
  DontDestroyOnLoad(*child);  // the whole root goes
  sceneManager().LoadScene("MainMenu");
  Step(kFrame);
  ASSERT_NE(Find("Keeper"), nullptr);
  EXPECT_EQ(FindObjectOfType<Marker>()->value, 5);
  EXPECT_NE(Find("KeeperChild"), nullptr);
}

TEST_F(SceneLoadTest, AFailedBuildLeavesNothingHalfBuilt) {
  sceneManager().LoadScene("Broken");
  Step(kFrame);
  EXPECT_EQ(Find("HalfBuilt"), nullptr);
  EXPECT_EQ(FindObjectOfType<Marker>(true), nullptr);
  // The text of the builder's exception is kept in lastBuildError, so the file and line it names
  // can still be read after the failed load.
  EXPECT_NE(sceneManager().lastBuildError().find("broken.json line 3"), std::string::npos);
}

TEST_F(SceneLoadTest, TemplatesInstantiateUnderAParentKeepingTheirLocalLayout) {
  cs::Prefab piece{"Piece", [](cs::GameObject& root) {
                     root.transform().SetLocalPosition({0, 0, 10});
                     root.AddComponent<Marker>()->value = 3;
                     auto* cp = root.scene().CreateGameObject("CheckPoint", &root.transform());
                     cp->transform().SetLocalPosition({1, 0, 0});
                   }};
  auto* parent = CreateGameObject("Track");
  parent->transform().SetPosition({100, 0, 0});
  parent->transform().SetEulerAngles({0, 90, 0});
  cs::GameObject* a = Instantiate(piece, &parent->transform());
  cs::GameObject* b = Instantiate(piece, &parent->transform());
  EXPECT_NE(a, b);
  EXPECT_EQ(a->transform().localPosition(), glm::vec3(0, 0, 10));
  glm::vec3 world = a->transform().position();
  // The parent's 90 degree yaw turns local +z into world +x, so the local (0, 0, 10) lands at x =
  // 100 + 10 = 110 and z = 0.
  EXPECT_NEAR(world.x, 110.0f, 1e-4);
  EXPECT_NEAR(world.z, 0.0f, 1e-4);
  EXPECT_EQ(a->GetComponent<Marker>()->value, 3);
  EXPECT_NE(a->transform().Find("CheckPoint"), nullptr);
  // Each CheckPoint hangs under its own piece, so only the two pieces count as children.
  EXPECT_EQ(parent->transform().childCount(), 2u);
}

}  // namespace
