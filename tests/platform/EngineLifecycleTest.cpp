// The order in which the engine calls a component's hooks, and what
// deactivation and destruction do to components and their routines.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "support/EngineFixture.h"

namespace {

using curbside::testing::EngineFixture;

// Runs small scenes through the engine one Step at a time and checks which hooks ran, in what
// order and when. Recorders append "label.hook" strings to one shared log, which the tests compare
// whole or search. Some effects show as soon as the call returns, such as enabling or
// deactivating, while scene loads and destruction wait for the end of a Step, so where a check
// stands relative to Step is part of what it proves. The log is global and outlives each test, so
// the fixture empties it before every one.
std::vector<std::string> g_calls;

// Logs its hooks under a label that can be set only after AddComponent returns. Where Awake runs
// inside AddComponent, the first entries therefore carry the default "r"; where Awake is held
// back, by a scene builder or an inactive parent, they carry the new label.
class Recorder : public cs::Component {
 public:
  std::string label = "r";
  int setting = 0;  // set by the builder; Awake must already see it
  int settingSeenInAwake = -1;

  void Awake() override {
    // Copies the field at this moment, so a test can later tell a value set before Awake from one
    // set after it.
    settingSeenInAwake = setting;
    Note("Awake");
  }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void EarlyUpdate() override {
    if (recordFrames) Note("EarlyUpdate");
  }
  void Update() override {
    if (recordFrames) Note("Update");
  }
  void LateUpdate() override {
    if (recordFrames) Note("LateUpdate");
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationQuit() override { Note("OnApplicationQuit"); }
  // Turns off only the three per-frame hooks; the lifecycle hooks are logged regardless.
  bool recordFrames = true;

 private:
  void Note(const char* hook) { g_calls.push_back(label + "." + hook); }
};

class LifecycleTest : public EngineFixture {
 protected:
  void SetUp() override { g_calls.clear(); }
};

TEST_F(LifecycleTest, HooksRunInLifecycleOrder) {
  // The builder sets the label after AddComponent, yet the log must read "a.Awake": during a load,
  // Awake waits until the builder has finished with the object.
  engine.sceneManager().Register("Main", 0, [](cs::Scene& s) {
    auto* r = s.CreateGameObject("A")->AddComponent<Recorder>();
    r->label = "a";
    r->setting = 7;
  });
  engine.sceneManager().LoadScene("Main");
  engine.Step(kFrame);  // the load happens at the end of this frame
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  auto* r = engine.FindObjectOfType<Recorder>();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->settingSeenInAwake, 7) << "Awake runs after the builder set the fields";

  // The first of these two frames gives Start, Update and LateUpdate; the second gives
  // EarlyUpdate, Update and LateUpdate. EarlyUpdate is missing from the first because the
  // component had not started yet.
  engine.Step(kFrame);
  engine.Step(kFrame);
  // EarlyUpdate comes before the frame's physics from the frame after Start.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update",
                                               "a.LateUpdate", "a.EarlyUpdate", "a.Update",
                                               "a.LateUpdate"}));

  g_calls.clear();
  // Both switches call their hook before returning, and neither brings back Awake or Start.
  r->SetEnabled(false);
  r->SetEnabled(true);
  engine.Destroy(&r->gameObject());
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.OnDisable", "a.OnEnable"}))
      << "destruction waits for the end of the frame";
  engine.Step(kFrame);
  // Looks at the end of the log only: OnDisable, then OnDestroy, must be the last two calls,
  // whatever else that frame logged.
  EXPECT_EQ(g_calls.back(), "a.OnDestroy");
  EXPECT_EQ(g_calls[g_calls.size() - 2], "a.OnDisable");
  EXPECT_EQ(engine.FindObjectOfType<Recorder>(), nullptr);
}

TEST_F(LifecycleTest, ComponentAddedAtRunTimeAwakesAtOnceAndStartsBeforeItsFirstUpdate) {
  auto* go = engine.CreateGameObject("Live");
  auto* r = go->AddComponent<Recorder>();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  engine.Step(kFrame);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update",
                                               "r.LateUpdate"}));
  (void)r;
}

// A recorder that can leave its Update pass.
class Skipper : public Recorder {
 public:
  using Component::SkipHook;
};

TEST_F(LifecycleTest, AComponentThatSkipsItsUpdateIsLeftOutUntilItIsBack) {
  auto* a = engine.CreateGameObject("A")->AddComponent<Recorder>();
  auto* b = engine.CreateGameObject("B")->AddComponent<Skipper>();
  auto* c = engine.CreateGameObject("C")->AddComponent<Recorder>();
  a->label = "a";
  b->label = "b";
  c->label = "c";
  // Gets Start out of the way, so that the frames measured below hold per-frame hooks only.
  engine.Step(kFrame);
  // Runs one frame and returns its Update calls in order. The filter includes the dot, so
  // "a.Update" matches while "a.EarlyUpdate" and "a.LateUpdate" do not. The log is cleared before
  // the frame and not after it, which leaves the whole frame in g_calls for the LateUpdate check
  // below.
  auto updates = [&] {
    g_calls.clear();
    engine.Step(kFrame);
    std::vector<std::string> out;
    for (const std::string& call : g_calls)
      if (call.ends_with(".Update")) out.push_back(call);
    return out;
  };
  // Updates run in the order the components were created; b has to return between a and c, not at
  // the end.
  const std::vector<std::string> all{"a.Update", "b.Update", "c.Update"};
  const std::vector<std::string> withoutB{"a.Update", "c.Update"};
  ASSERT_EQ(updates(), all);

  b->SkipHook(cs::Component::kUpdateHook, cs::Component::HookSkip::Always);
  EXPECT_EQ(updates(), withoutB);
  EXPECT_EQ(updates(), withoutB);
  EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "b.LateUpdate"), g_calls.end())
      << "its other hooks still run";
  b->SkipHook(cs::Component::kUpdateHook, cs::Component::HookSkip::Never);
  EXPECT_EQ(updates(), all) << "back in its place";

  ASSERT_FALSE(engine.presents());
  b->SkipHook(cs::Component::kUpdateHook, cs::Component::HookSkip::UnlessPresenting);
  EXPECT_EQ(updates(), withoutB) << "a headless engine presents nothing";
  // No new SkipHook call is made here: the same setting must follow the engine as presenting goes
  // on and off.
  engine.SetPresentHeadless(true);
  EXPECT_EQ(updates(), all);
  engine.SetPresentHeadless(false);
  EXPECT_EQ(updates(), withoutB);
  b->SetEnabled(false);
  b->SetEnabled(true);
  EXPECT_EQ(updates(), withoutB) << "re-enabling keeps the skip";
  b->SkipHook(cs::Component::kUpdateHook, cs::Component::HookSkip::Never);
  EXPECT_EQ(updates(), all);
}

TEST_F(LifecycleTest, InactiveObjectAwakesOnlyWhenFirstActivated) {
  auto* parent = engine.CreateGameObject("Parent");
  // Switched off before the child exists, so the child is inactive through its parent from the
  // start and AddComponent must not wake the recorder.
  parent->SetActive(false);
  auto* child = engine.CreateGameObject("Child", &parent->transform());
  child->AddComponent<Recorder>()->label = "c";
  engine.Step(kFrame);
  EXPECT_TRUE(g_calls.empty());
  EXPECT_FALSE(child->activeInHierarchy());
  parent->SetActive(true);
  // The hooks ran inside SetActive, with no Step between. Start is absent because no frame
  // follows.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  parent->SetActive(false);
  parent->SetActive(true);
  EXPECT_EQ(g_calls,
            (std::vector<std::string>{"c.Awake", "c.OnEnable", "c.OnDisable", "c.OnEnable"}))
      << "Awake runs once only";
}

TEST_F(LifecycleTest, DeactivatingAnObjectDisablesItsSubtreeAndStopsTheirRoutines) {
  auto* parent = engine.CreateGameObject("Parent");
  auto* child = engine.CreateGameObject("Child", &parent->transform());
  auto* r = child->AddComponent<Recorder>();
  r->recordFrames = false;
  int ticks = 0;
  // The counter is a reference parameter and not a capture: a coroutine keeps its parameters in
  // its own frame, but a lambda's captures stay in the lambda object. The loop never ends by
  // itself, so only the engine can stop it.
  auto counter = [](int& n) -> cs::Routine {
    for (;;) {
      ++n;
      co_await cs::NextFrame{};
    }
  };
  auto handle = r->StartCoroutine(counter(ticks));
  engine.Step(kFrame);
  // One tick comes from starting the routine, which runs to its first co_await, and one from the
  // Step that resumes it.
  EXPECT_EQ(ticks, 2);
  g_calls.clear();
  parent->SetActive(false);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.OnDisable"}));
  EXPECT_FALSE(r->isActiveAndEnabled());
  EXPECT_FALSE(handle.running());
  // One frame while inactive and one after reactivation: a routine that was merely paused would
  // raise the count to 3 in the second.
  engine.Step(kFrame);
  parent->SetActive(true);
  engine.Step(kFrame);
  EXPECT_EQ(ticks, 2) << "a stopped routine stays stopped after reactivation";
}

TEST_F(LifecycleTest, DisablingOnlyTheComponentKeepsItsRoutinesRunning) {
  auto* r = engine.CreateGameObject("A")->AddComponent<Recorder>();
  int ticks = 0;
  // This lambda is a temporary, gone at the end of the statement while the routine lives on, so a
  // captured variable would dangle at the next resume.
  r->StartCoroutine([](int& n) -> cs::Routine {
    for (;;) {
      ++n;
      co_await cs::NextFrame{};
    }
  }(ticks));
  r->SetEnabled(false);
  engine.Step(kFrame);
  // The component is disabled before the Step and the second tick still arrives; it is
  // deactivating the object that stops routines.
  EXPECT_EQ(ticks, 2);
}

TEST_F(LifecycleTest, ApplicationQuitReachesEveryLiveComponentBeforeTeardown) {
  engine.CreateGameObject("A")->AddComponent<Recorder>()->label = "a";
  auto* kept = engine.CreateGameObject("Kept");
  kept->AddComponent<Recorder>()->label = "k";
  // Puts one object outside the reach of scene changes, to show that shutdown still covers it.
  engine.DontDestroyOnLoad(*kept);
  engine.Step(kFrame);
  g_calls.clear();
  engine.Shutdown();
  // Two quits and two destroys make the least possible count; OnDisable calls may add more.
  ASSERT_GE(g_calls.size(), 4u);
  // Labels are one letter here, so substr(2) turns "a.OnApplicationQuit" into "OnApplicationQuit".
  // Which object hears first is left open; what matters is that both hear before anything is torn
  // down.
  EXPECT_EQ(g_calls[0].substr(2), "OnApplicationQuit");
  EXPECT_EQ(g_calls[1].substr(2), "OnApplicationQuit");
  EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "a.OnDestroy"), g_calls.end());
  EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "k.OnDestroy"), g_calls.end());
}

TEST_F(LifecycleTest, HandlesTestFalseOnceTheirTargetIsDestroyed) {
  auto* go = engine.CreateGameObject("A");
  auto* r = go->AddComponent<Recorder>();
  cs::Ref<cs::GameObject> objectRef = go;
  cs::Ref<Recorder> componentRef = r;
  // A handle to the base class, made from another handle, must lose its target along with the
  // rest.
  cs::Ref<cs::Component> baseRef = componentRef;
  engine.Destroy(go);
  EXPECT_TRUE(objectRef) << "still there until the end of the frame";
  EXPECT_TRUE(objectRef->IsPendingDestroy());
  engine.Step(kFrame);
  EXPECT_FALSE(objectRef);
  EXPECT_FALSE(componentRef);
  EXPECT_FALSE(baseRef);
  EXPECT_EQ(componentRef.Get(), nullptr);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
  auto* go = engine.CreateGameObject("A");
  auto* r = go->AddComponent<Recorder>();
  engine.Destroy(r);
  engine.Step(kFrame);
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(engine.Find("A"), go);
}

TEST_F(LifecycleTest, ObjectsDestroyedDuringUpdateFinishTheFrameSafely) {
  // Each component destroys the next one's object in Update; nothing may
  // dangle while the update pass walks the list.
  static int updates[5];
  class Killer : public cs::Component {
   public:
    int index = 0;
    cs::Ref<cs::GameObject> victim;
    void Update() override {
      ++updates[index];
      // The handle is tested first, since on the second frame the victims of 0 and 2 are already
      // gone.
      if (victim) engine().Destroy(victim.Get());
    }
  };
  std::vector<cs::Ref<Killer>> ks;
  for (int i = 0; i < 5; ++i) {
    updates[i] = 0;
    auto* k = engine.CreateGameObject("K")->AddComponent<Killer>();
    k->index = i;
    ks.emplace_back(k);
  }
  for (int i = 0; i < 4; ++i) ks[i]->victim = &ks[i + 1]->gameObject();
  // Object 0 marks 1, so 1 never updates and never marks 2; 2 then marks 3, and 4 has no victim.
  // Objects 0, 2 and 4 remain.
  engine.Step(kFrame);
  EXPECT_EQ(updates[0], 1);
  EXPECT_EQ(updates[1], 0) << "an object marked for destruction gets no more frames";
  EXPECT_EQ(updates[2], 1);
  EXPECT_FALSE(ks[1]);
  EXPECT_TRUE(ks[2]);
  engine.Step(kFrame);
  EXPECT_EQ(engine.FindObjectsOfType<Killer>().size(), 3u) << "every other one was destroyed";
}

TEST_F(LifecycleTest, FindLooksUpByTypeTagAndNameAmongActiveObjects) {
  auto* a = engine.CreateGameObject("Alpha");
  a->tag = "Player";
  auto* b = engine.CreateGameObject("Beta");
  b->AddComponent<Recorder>();
  auto* hidden = engine.CreateGameObject("Hidden");
  hidden->tag = "Player";
  hidden->AddComponent<Recorder>();
  // Hidden shares its tag with Alpha and its component type with Beta, so each search below has an
  // inactive match to pass over.
  hidden->SetActive(false);
  EXPECT_EQ(engine.FindWithTag("Player"), a);
  EXPECT_EQ(engine.Find("Beta"), b);
  EXPECT_EQ(engine.Find("Hidden"), nullptr);
  EXPECT_EQ(engine.FindObjectOfType<Recorder>(), b->GetComponent<Recorder>());
  // Passing true lets inactive objects in: Beta's recorder and Hidden's.
  EXPECT_EQ(engine.FindObjectsOfType<Recorder>(true).size(), 2u);
  EXPECT_EQ(engine.FindGameObjectsWithTag("Player").size(), 1u);
}

}  // namespace
