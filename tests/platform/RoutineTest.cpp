// Timed routines and delayed calls: when each kind of wait resumes, under
// which clock, and who owns a routine.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "support/EngineFixture.h"

namespace {

using curbside::testing::EngineFixture;

// Runs coroutines and named delayed calls on a component and steps a headless engine to see on
// which frame each goes on. A routine runs up to its first wait inside StartCoroutine, and later
// steps resume it when its wait is over. The later tests follow ownership: a shared Tally is held
// by the coroutine frame and by the wait condition, and its use count shows when each lets go.
// They end routines by stopping them, destroying the component, shutting down or destroying the
// engine.
class Host : public cs::Component {};

class RoutineTest : public EngineFixture {
 protected:
  Host* host = engine.CreateGameObject("Host")->AddComponent<Host>();
  std::vector<std::string> log;
};

TEST_F(RoutineTest, FirstStepRunsInsideTheStartingCall) {
  auto routine = [](std::vector<std::string>& l) -> cs::Routine {
    l.push_back("first");
    co_await cs::NextFrame{};
    l.push_back("second");
  };
  cs::Routine r = routine(log);
  EXPECT_TRUE(log.empty()) << "a routine does nothing until started";
  auto handle = host->StartCoroutine(std::move(r));
  EXPECT_EQ(log, (std::vector<std::string>{"first"}));
  EXPECT_TRUE(handle.running());
  engine.Step(kFrame);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
  EXPECT_FALSE(handle.running());
}

TEST_F(RoutineTest, ScaledWaitsFreezeAtTimeScaleZeroWhileRealTimeWaitsRunOn) {
  bool scaledDone = false, realDone = false;
  // The lambda is a temporary that is gone before the routine resumes, so it captures nothing and
  // takes its state as a parameter, which the coroutine frame keeps. A capture would dangle after
  // the first wait.
  host->StartCoroutine([](bool& done) -> cs::Routine {
    co_await cs::WaitForSeconds{1.0f};
    done = true;
  }(scaledDone));
  host->StartCoroutine([](bool& done) -> cs::Routine {
    co_await cs::WaitForSecondsRealtime{1.0f};
    done = true;
  }(realDone));
  engine.time().SetTimeScale(0.0f);
  StepSeconds(5.0);
  EXPECT_TRUE(realDone);
  EXPECT_FALSE(scaledDone);
  EXPECT_EQ(engine.time().deltaTime(), 0.0f) << "frame time is frozen too";
  EXPECT_GT(engine.time().unscaledDeltaTime(), 0.0f);
  engine.time().SetTimeScale(1.0f);
  // The five frozen seconds count for nothing, so the wait still needs its whole second: 59 frames
  // come to about 0.983 s, and the 60th reaches it.
  StepFrames(59);
  EXPECT_FALSE(scaledDone);
  StepFrames(1);
  EXPECT_TRUE(scaledDone) << "one second of game time is 60 frames at 60 fps";
}

TEST_F(RoutineTest, WaitForSecondsEndsOnTheFrameTheTimeIsReached) {
  // 120 frames of 1/60 s must end a 2 s wait on frame 120, not 121.
  int resumedAt = -1;
  host->StartCoroutine([](cs::Engine& e, int& at) -> cs::Routine {
    co_await cs::WaitForSeconds{2.0f};
    at = static_cast<int>(e.time().frameCount());
  }(engine, resumedAt));
  StepFrames(130);
  EXPECT_EQ(resumedAt, 120);
}

TEST_F(RoutineTest, WaitUntilAndEndOfFrameResumeInTheirPasses) {
  bool flag = false;
  host->StartCoroutine([](bool& f, std::vector<std::string>& l) -> cs::Routine {
    // This condition captures only a reference and owns nothing, so it may be written as a
    // temporary inside the co_await; owning ones must be named first.
    co_await cs::WaitUntil{[&f] { return f; }};
    l.push_back("condition");
    co_await cs::WaitForEndOfFrame{};
    l.push_back("end of frame");
  }(flag, log));
  StepFrames(3);
  EXPECT_TRUE(log.empty());
  flag = true;
  engine.Step(kFrame);
  EXPECT_EQ(log, (std::vector<std::string>{"condition", "end of frame"}))
      << "the end-of-frame wait ends in the same frame it began";
}

TEST_F(RoutineTest, ARoutineBelongsToItsComponent) {
  int ticks = 0;
  auto counter = [](int& n) -> cs::Routine {
    for (;;) {
      ++n;
      co_await cs::NextFrame{};
    }
  };
  auto a = host->StartCoroutine(counter(ticks));
  engine.Step(kFrame);
  // One tick came from the starting call and one from the step.
  EXPECT_EQ(ticks, 2);
  host->StopCoroutine(a);
  engine.Step(kFrame);
  EXPECT_EQ(ticks, 2);

  host->StartCoroutine(counter(ticks));
  engine.Destroy(host);
  engine.Step(kFrame);
  engine.Step(kFrame);
  // The new routine ticks once at its start, making 3. Destruction may take effect only at the end
  // of a step, so one more tick is allowed, but not two.
  EXPECT_LE(ticks, 4);
  EXPECT_EQ(engine.routines().liveRoutineCount(), 0u) << "a destroyed owner ends its routines";
}

TEST_F(RoutineTest, ARoutineMayStopItselfAndStartOthers) {
  auto inner = [](std::vector<std::string>& l) -> cs::Routine {
    l.push_back("inner");
    co_return;
  };
  host->StartCoroutine([](Host& h, std::vector<std::string>& l, auto innerFactory) -> cs::Routine {
    // Starting a routine from within another runs the inner one up to its first wait at once, so
    // "inner" is logged before the outer one suspends.
    h.StartCoroutine(innerFactory(l));
    co_await cs::NextFrame{};
    // The running routine is among those stopped. It still carries on to its next co_await, where
    // it stays for good.
    h.StopAllCoroutines();
    co_await cs::NextFrame{};
    l.push_back("never");
  }(*host, log, inner));
  StepFrames(3);
  EXPECT_EQ(log, (std::vector<std::string>{"inner"}));
}

TEST_F(RoutineTest, DelayedCallsRunOnceByNameAndCancelTogether) {
  int a = 0, b = 0, repeats = 0;
  host->Invoke("A", 0.5f, [&] { ++a; });
  host->Invoke("B", 1.0f, [&] { ++b; });
  host->InvokeRepeating("R", 0.0f, 0.25f, [&] { ++repeats; });
  EXPECT_TRUE(host->IsInvoking("A"));
  StepSeconds(0.6);
  EXPECT_EQ(a, 1);
  EXPECT_FALSE(host->IsInvoking("A"));
  // Without a name this cancels every delayed call of the component: B, due at 1.0 s, never runs,
  // and R gets no fourth call at 0.75 s.
  host->CancelInvoke();
  StepSeconds(2.0);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(repeats, 3) << "at 0, 0.25 and 0.5 s";
  EXPECT_FALSE(host->IsInvoking());
}

TEST_F(RoutineTest, DelayedCallsWaitInGameTime) {
  int fired = 0;
  host->Invoke("Later", 1.0f, [&] { ++fired; });
  engine.time().SetTimeScale(0.0f);
  StepSeconds(3.0);
  EXPECT_EQ(fired, 0);
  engine.time().SetTimeScale(1.0f);
  StepSeconds(1.0);
  EXPECT_EQ(fired, 1);
}

TEST_F(RoutineTest, CancellingOneNameLeavesTheOthers) {
  int a = 0, b = 0;
  host->Invoke("A", 0.1f, [&] { ++a; });
  host->Invoke("B", 0.1f, [&] { ++b; });
  host->CancelInvoke("A");
  StepSeconds(0.5);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
}

}  // namespace

// Teardown: whatever a routine's frame or wait condition owns is released
// exactly once, while the engine is still whole, whichever way the routine
// ends (torn down with the engine, or with its component).
struct Tally {
  int* destroyed = nullptr;
  explicit Tally(int& d) : destroyed(&d) {}
  // Counts real destructions, so a Tally released twice would show as more than 1.
  ~Tally() { ++*destroyed; }
};

// Waits for a condition that never comes true and that owns `tally` (the
// frame owns its own copy as the parameter).
cs::Routine WaitOnTally(std::shared_ptr<Tally> tally) {
  // The constructor always stores an address, so this is false at each poll. It reads through
  // `held`, so the condition's copy has to stay alive as long as it is polled.
  auto never = [held = tally] { return held->destroyed == nullptr; };
  co_await cs::WaitUntil{never};
}

cs::Routine WaitWhileTally(std::shared_ptr<Tally> tally) {
  const auto always = [held = tally] { return held->destroyed != nullptr; };
  co_await cs::WaitWhile{always};
}

// A condition that owns something is refused as a temporary of the co_await
// (the compiler would destroy it twice); named, it is copied and safe.
using OwningCondition = decltype([p = std::shared_ptr<int>()] { return p != nullptr; });
// The conditions are checked at compile time: an owning one is refused as an rvalue and accepted
// as a named object, const or not.
static_assert(!std::is_constructible_v<cs::WaitUntil, OwningCondition&&>);
static_assert(!std::is_constructible_v<cs::WaitWhile, OwningCondition&&>);
static_assert(std::is_constructible_v<cs::WaitUntil, OwningCondition&>);
static_assert(std::is_constructible_v<cs::WaitUntil, const OwningCondition&>);

TEST(RoutineTeardownTest, TearingTheEngineDownReleasesWhatAWaitingConditionOwnsOnce) {
  int destroyed = 0;
  auto tally = std::make_shared<Tally>(destroyed);
  {
    cs::Engine engine{
        cs::EngineConfig{.headless = true, .seed = 42, .webBase = curbside::testing::kNoWebOrigin}};
    engine.logTail().SetEcho(false);
    auto* host = engine.CreateGameObject("Host")->AddComponent<Host>();
    host->StartCoroutine(WaitOnTally(tally));
    host->StartCoroutine(WaitWhileTally(tally));
    engine.Step(1.0 / 60.0);
    engine.Step(1.0 / 60.0);
    // The test's own pointer plus three for each of the two routines: 1 + 2 * 3 = 7.
    EXPECT_EQ(tally.use_count(), 7) << "each frame holds two (parameter, named condition), "
                                       "each waiting condition one";
  }
  EXPECT_EQ(tally.use_count(), 1) << "the engine let go of every copy";
  EXPECT_EQ(destroyed, 0);
  tally.reset();
  EXPECT_EQ(destroyed, 1);
}

TEST_F(RoutineTest, DestroyingTheOwnerReleasesWhatAWaitingConditionOwns) {
  int destroyed = 0;
  auto tally = std::make_shared<Tally>(destroyed);
  host->StartCoroutine(WaitOnTally(tally));
  StepFrames(2);
  EXPECT_EQ(tally.use_count(), 4);
  engine.Destroy(host);
  StepFrames(2);
  EXPECT_EQ(tally.use_count(), 1) << "the routine ended with its component";
  EXPECT_EQ(engine.routines().liveRoutineCount(), 0u);
  tally.reset();
  EXPECT_EQ(destroyed, 1);
}

TEST_F(RoutineTest, AConditionIsReleasedOnceItsWaitIsOver) {
  int destroyed = 0;
  auto tally = std::make_shared<Tally>(destroyed);
  bool go = false;
  host->StartCoroutine([](std::shared_ptr<Tally> t, const bool& g) -> cs::Routine {
    auto ready = [held = t, &g] { return g; };
    co_await cs::WaitUntil{ready};
    // Keeps the frame alive long after the first wait, so the drop from 4 to 3 can come only from
    // the finished condition and not from the frame's end.
    co_await cs::WaitForSeconds{100.0f};
  }(tally, go));
  StepFrames(2);
  EXPECT_EQ(tally.use_count(), 4);
  go = true;
  StepFrames(2);
  EXPECT_EQ(tally.use_count(), 3) << "only the frame's own copies are left";
  host->StopAllCoroutines();
  // The count is checked after a further step, as a stopped routine's frame need not be gone when
  // StopAllCoroutines returns.
  engine.Step(kFrame);
  EXPECT_EQ(tally.use_count(), 1);
  tally.reset();
  EXPECT_EQ(destroyed, 1);
}

// Notes, as its frame is released, what its owner holds: the owner must
// still be whole then.
class Keeper : public cs::Component {
 public:
  int kept = 7;
  // `note` lives in the coroutine frame and the wait never ends, so its destructor runs only when
  // the frame is released. It reads `kept` through the component, which must therefore outlive the
  // frame.
  cs::Routine Keep(int& seen) {
    struct Note {
      const Keeper* keeper;
      int* seen;
      ~Note() { *seen = keeper->kept; }
    } note{this, &seen};
    co_await cs::WaitUntil{[] { return false; }};
  }
};

TEST(RoutineTeardownTest, AFrameIsReleasedWhileItsComponentIsStillWhole) {
  // Declared outside the engine's scope because the second frame writes its result while the
  // engine is being destroyed.
  int seenAtTeardown = 0, seenAtDestroy = 0;
  {
    cs::Engine engine{
        cs::EngineConfig{.headless = true, .seed = 42, .webBase = curbside::testing::kNoWebOrigin}};
    engine.logTail().SetEcho(false);
    auto* stays = engine.CreateGameObject("Stays")->AddComponent<Keeper>();
    auto* goes = engine.CreateGameObject("Goes")->AddComponent<Keeper>();
    stays->StartCoroutine(stays->Keep(seenAtTeardown));
    goes->StartCoroutine(goes->Keep(seenAtDestroy));
    engine.Step(1.0 / 60.0);
    engine.Destroy(goes);
    engine.Step(1.0 / 60.0);
    EXPECT_EQ(seenAtDestroy, 7) << "released with its component, at the end of the frame";
    EXPECT_EQ(seenAtTeardown, 0);
  }
  EXPECT_EQ(seenAtTeardown, 7);
}

TEST(RoutineTeardownTest, ARoutineMayShutTheEngineDownFromItsStep) {
  int destroyed = 0;
  auto tally = std::make_shared<Tally>(destroyed);
  bool after = false;
  {
    cs::Engine engine{
        cs::EngineConfig{.headless = true, .seed = 42, .webBase = curbside::testing::kNoWebOrigin}};
    engine.logTail().SetEcho(false);
    auto* first = engine.CreateGameObject("First")->AddComponent<Host>();
    auto* second = engine.CreateGameObject("Second")->AddComponent<Host>();
    first->StartCoroutine([](cs::Engine& e, bool& a) -> cs::Routine {
      co_await cs::NextFrame{};
      e.Shutdown();
      a = true;  // the step goes on; its frame goes at the sweep after it
      co_await cs::NextFrame{};
    }(engine, after));
    second->StartCoroutine(WaitOnTally(tally));
    engine.Step(1.0 / 60.0);
    EXPECT_TRUE(after);
    // Shutdown was called from the first routine's step, yet the other component's suspended
    // routine must have been released too, leaving only the test's own pointer.
    EXPECT_EQ(tally.use_count(), 1) << "the waiting routine went with the shutdown";
    EXPECT_EQ(engine.routines().liveRoutineCount(), 0u);
  }
  // The engine's destructor runs after an explicit Shutdown and must not release anything a second
  // time.
  EXPECT_EQ(tally.use_count(), 1);
}
