// The engine's registries of live components: who is in them through a
// component's life (enable, disable, destroy, deactivation of a parent,
// re-enable), in what order, and what a walk sees when the code it runs
// changes the registry; which frame hooks a kind of component or subsystem
// defines.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Registered.h"
#include "platform/engine/Scene.h"
#include "support/EngineFixture.h"

namespace {

using curbside::testing::EngineFixture;

// Passing the class itself to Registered gives it a registry of its own, reached through
// registry<Marker>().
class Marker : public cs::Registered<Marker> {
 public:
  std::string label;
};

// A kind of its own that also counts as a Marker.
class Beacon : public cs::Registered<Beacon, Marker> {};

// Lists the labels in the order of a walk. Members the walk skips are missing here even while the
// registry still holds their entries, so the tests compare size() separately.
std::vector<std::string> Labels(cs::Engine& engine) {
  std::vector<std::string> out;
  for (Marker* m : engine.registry<Marker>().live()) out.push_back(m->label);
  return out;
}

class ComponentRegistryTest : public EngineFixture {
 protected:
  // The parent decides whether the marker joins: under an inactive object it is created but stays
  // out of the registry.
  Marker* Add(const std::string& label, cs::Transform* parent = nullptr) {
    auto* m = engine.CreateGameObject(label, parent)->AddComponent<Marker>();
    m->label = label;
    return m;
  }
};

// Runs each row on three markers and compares the walk twice, right after the change and after a
// frame, so a member may neither linger until the sweep nor return with it.
TEST_F(ComponentRegistryTest, MembershipFollowsTheLifecycle) {
  struct Case {
    const char* what;
    std::function<void(cs::Engine&, Marker& a, Marker& b, Marker& c)> act;
    std::vector<std::string> expected;
  };
  // a and c are roots; b is a child of a.
  const std::vector<Case> cases = {
      {"nothing done", [](cs::Engine&, Marker&, Marker&, Marker&) {}, {"a", "b", "c"}},
      {"disabled",
       [](cs::Engine&, Marker&, Marker& b, Marker&) { b.SetEnabled(false); },
       {"a", "c"}},
      {"re-enabled keeps creation order",
       [](cs::Engine&, Marker& a, Marker&, Marker&) {
         // Leaving and rejoining must put a back in front of b and c, not at the end.
         a.SetEnabled(false);
         a.SetEnabled(true);
       },
       {"a", "b", "c"}},
      {"parent deactivated",
       [](cs::Engine&, Marker& a, Marker&, Marker&) { a.gameObject().SetActive(false); },
       {"c"}},
      {"parent reactivated",
       [](cs::Engine&, Marker& a, Marker&, Marker&) {
         a.gameObject().SetActive(false);
         a.gameObject().SetActive(true);
       },
       {"a", "b", "c"}},
      {"disabled under a deactivated parent stays out on reactivation",
       [](cs::Engine&, Marker& a, Marker& b, Marker&) {
         a.gameObject().SetActive(false);
         // The component's own flag is separate from the state of its parent, so switching the
         // parent back on does not undo this.
         b.SetEnabled(false);
         a.gameObject().SetActive(true);
       },
       {"a", "c"}},
      {"component destroyed",
       [](cs::Engine& e, Marker&, Marker&, Marker& c) { e.Destroy(&c); },
       {"a", "b"}},
      {"parent object destroyed",
       [](cs::Engine& e, Marker& a, Marker&, Marker&) { e.Destroy(&a.gameObject()); },
       {"c"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    // A new engine for each row, because some rows destroy their markers and leftovers would show
    // up in the next row's labels.
    cs::Engine fresh{
        cs::EngineConfig{.headless = true, .seed = 42, .webBase = curbside::testing::kNoWebOrigin}};
    auto add = [&](const std::string& label, cs::Transform* parent) {
      auto* m = fresh.CreateGameObject(label, parent)->AddComponent<Marker>();
      m->label = label;
      return m;
    };
    // The order of these calls is the creation order the rows expect, and b needs a's transform to
    // become its child.
    Marker* a = add("a", nullptr);
    Marker* b = add("b", &a->transform());
    Marker* c = add("c", nullptr);
    // The three pointers must not be used past this call: a destroyed marker is freed by the frame
    // below. The checks work from labels and sizes instead.
    test.act(fresh, *a, *b, *c);
    // Destroyed ones are skipped at once and gone after the frame's sweep.
    EXPECT_EQ(Labels(fresh), test.expected) << "right after";
    fresh.Step(kFrame);
    EXPECT_EQ(Labels(fresh), test.expected) << "after a frame";
    // Checked after the frame only, since a destroyed member may still have an entry until the
    // sweep.
    EXPECT_EQ(fresh.registry<Marker>().size(), test.expected.size());
  }
}

TEST_F(ComponentRegistryTest, JoinsOnlyOnceActiveAndEnabled) {
  auto* holder = engine.CreateGameObject("holder");
  // Deactivated before the child is added, so the marker has no moment in which it could join.
  holder->SetActive(false);
  Add("inactive", &holder->transform());
  EXPECT_TRUE(Labels(engine).empty()) << "an inactive object's component stays out";

  // Holds back the joining of whatever is created until EndConstruction, so code that walks a
  // registry during a build does not meet half-built objects.
  engine.BeginConstruction();
  Add("built");
  EXPECT_TRUE(Labels(engine).empty()) << "a build's components join at its end";
  engine.EndConstruction();
  EXPECT_EQ(Labels(engine), (std::vector<std::string>{"built"}));

  // "inactive" joins last but was created before "built", so it must come first in the walk.
  holder->SetActive(true);
  EXPECT_EQ(Labels(engine), (std::vector<std::string>{"inactive", "built"}))
      << "creation order, not the order of joining";
}

// While a is visited, b leaves, a new marker joins and a itself leaves. The walk goes on to c
// alone: b is skipped though it was a member at the start, and the new marker waits for the next
// walk.
TEST_F(ComponentRegistryTest, AWalkSeesTheMembersOfItsStart) {
  Marker* a = Add("a");
  Marker* b = Add("b");
  Add("c");
  std::vector<std::string> seen;
  for (Marker* m : engine.registry<Marker>().live()) {
    seen.push_back(m->label);
    if (m == a) {
      b->SetEnabled(false);  // not visited yet: skipped
      Add("made during the walk");
      a->SetEnabled(false);  // the one being visited leaves
    }
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(Labels(engine), (std::vector<std::string>{"c", "made during the walk"}))
      << "what joined during the walk is in the next one";

  // Takes its old place before c, although it rejoins after the newer marker was added.
  b->SetEnabled(true);
  EXPECT_EQ(Labels(engine), (std::vector<std::string>{"b", "c", "made during the walk"}));
}

// Switches a off and on twice while the walk stands on it. An engine that notes each change for
// later could end up with a second entry for a, or with none; the labels and the size must both
// show two members.
TEST_F(ComponentRegistryTest, LeavingAndRejoiningDuringAWalkCountsOnce) {
  Marker* a = Add("a");
  Add("b");
  for (Marker* m : engine.registry<Marker>().live()) {
    if (m != a) continue;
    a->SetEnabled(false);
    a->SetEnabled(true);
    a->SetEnabled(false);
    a->SetEnabled(true);
  }
  EXPECT_EQ(Labels(engine), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(engine.registry<Marker>().size(), 2u);
}

// Beacon names Marker as its base kind, so one component is a member of two registries and has to
// join and leave both together.
TEST_F(ComponentRegistryTest, ADerivedKindJoinsEveryRegistryOfItsLine) {
  Add("plain");
  auto* beacon = engine.CreateGameObject("beacon")->AddComponent<Beacon>();
  beacon->label = "beacon";
  EXPECT_EQ(Labels(engine), (std::vector<std::string>{"plain", "beacon"}));
  EXPECT_EQ(engine.registry<Beacon>().First(), beacon);
  EXPECT_EQ(engine.registry<Beacon>().size(), 1u);
  beacon->SetEnabled(false);
  // First() gives null for an empty registry, so callers have to check it.
  EXPECT_EQ(engine.registry<Beacon>().First(), nullptr);
  EXPECT_EQ(Labels(engine), (std::vector<std::string>{"plain"}));
}

TEST_F(ComponentRegistryTest, ASceneLoadEmptiesItOfTheOldSceneOnly) {
  // The function builds the scene's objects when the scene is loaded; registering it creates no
  // marker yet.
  engine.sceneManager().Register("Next", 0, [](cs::Scene& s) {
    s.CreateGameObject("next")->AddComponent<Marker>()->label = "next";
  });
  Add("old scene");
  Marker* kept = Add("kept");
  // Takes the object out of the scene change, so its marker keeps its membership and, being older,
  // stands before "next".
  engine.DontDestroyOnLoad(kept->gameObject());
  engine.sceneManager().LoadScene("Next");
  // The frame carries out the load; the labels are compared once it is done.
  engine.Step(kFrame);
  EXPECT_EQ(Labels(engine), (std::vector<std::string>{"kept", "next"}));
  // Shutdown also removes what DontDestroyOnLoad kept, so the registry ends up empty.
  engine.Shutdown();
  EXPECT_EQ(engine.registry<Marker>().size(), 0u);
}

// The frame passes visit only the kinds that define a hook; a kind that
// redeclares one where it cannot be seen from outside still gets it.
class Quiet : public cs::Component {};
class Ticking : public cs::Component {
 public:
  int updates = 0;
  void Update() override { ++updates; }
};
// The overrides are private, so a check made from outside the class cannot name them. Calls
// through the base class still reach them, because C++ checks access against the type the call is
// made through.
class HiddenTicking : public Ticking {
 private:
  void LateUpdate() override { ++lateUpdates; }
  void EarlyUpdate() override { ++earlyUpdates; }

 public:
  int lateUpdates = 0;
  int earlyUpdates = 0;
};

// HooksOf gives one bit per hook a kind defines, and the inherited Update counts for HiddenTicking
// too. The second half shows that the engine really calls the private ones.
TEST_F(ComponentRegistryTest, FramePassesKnowWhichHooksAKindDefines) {
  EXPECT_EQ(cs::Component::HooksOf<Quiet>(), 0);
  EXPECT_EQ(cs::Component::HooksOf<Ticking>(), cs::Component::kUpdateHook);
  EXPECT_EQ(cs::Component::HooksOf<HiddenTicking>(), cs::Component::kUpdateHook |
                                                         cs::Component::kLateUpdateHook |
                                                         cs::Component::kEarlyUpdateHook);
  auto* hidden = engine.CreateGameObject("h")->AddComponent<HiddenTicking>();
  engine.CreateGameObject("q")->AddComponent<Quiet>();
  StepFrames(3);
  EXPECT_EQ(hidden->updates, 3);
  EXPECT_EQ(hidden->lateUpdates, 3);
  // Start happens in the first of the three frames, after its early pass, which leaves the second
  // and third.
  EXPECT_EQ(hidden->earlyUpdates, 2) << "EarlyUpdate from the frame after Start";
}

// Subsystems: each frame hook runs on the kinds that define it, in the order
// they were added; one handed over as a base type keeps every hook it has.
std::vector<std::string> g_subsystemCalls;
// Writes its name and the hook into the shared list, so the order of calls across several
// subsystems can be compared as one sequence.
class Starter : public cs::EngineSubsystem {
 public:
  explicit Starter(std::string name) : name_(std::move(name)) {}
  void BeginFrame(cs::Engine&) override { g_subsystemCalls.push_back(name_ + ".Begin"); }

 protected:
  std::string name_;
};
class Finisher final : public Starter {
 public:
  using Starter::Starter;

 private:
  // Private here as well, to show that the engine finds the hook all the same.
  void EndFrame(cs::Engine&) override { g_subsystemCalls.push_back(name_ + ".End"); }
};

TEST_F(ComponentRegistryTest, SubsystemHooksRunOnTheKindsThatDefineThemInTheOrderAdded) {
  // The base class has empty hooks of its own; they do not count as defined, so the mask is 0.
  EXPECT_EQ(cs::EngineSubsystem::HooksOf<cs::EngineSubsystem>(), 0);
  EXPECT_EQ(cs::EngineSubsystem::HooksOf<Starter>(), cs::EngineSubsystem::kBeginFrameHook);
  EXPECT_EQ(cs::EngineSubsystem::HooksOf<Finisher>(),
            cs::EngineSubsystem::kBeginFrameHook | cs::EngineSubsystem::kEndFrameHook);
  engine.AddSubsystem(std::make_unique<Starter>("a"));
  engine.AddSubsystem(std::make_unique<Finisher>("b"));
  // The pointer's type is Starter, which has no EndFrame of its own, while the object is a
  // Finisher. "c.End" in the expected list shows that the hooks follow the object and not the type
  // it was handed over as.
  engine.AddSubsystem(std::unique_ptr<Starter>(std::make_unique<Finisher>("c")));
  // The list is a global that outlives the engine, so it is emptied to hold the calls of one frame
  // alone.
  g_subsystemCalls.clear();
  StepFrames(1);
  // All the begin calls come before the first end call, and "a" has no end call because Starter
  // does not define that hook.
  EXPECT_EQ(g_subsystemCalls,
            (std::vector<std::string>{"a.Begin", "b.Begin", "c.Begin", "b.End", "c.End"}));
}

}  // namespace
