// Cost of the engine's frame: the per-component passes and the routine pass.
#include <benchmark/benchmark.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"

namespace {

class Spinner : public cs::Component {
 public:
  float angle = 0.0f;
  void Update() override { angle += 90.0f * time().deltaTime(); }
};

// One frame with 1,000 objects, each with one updating component.
void BM_FrameWithThousandUpdatingComponents(benchmark::State& state) {
  cs::Engine engine;
  engine.logTail().SetEcho(false);
  for (int i = 0; i < 1000; ++i) engine.CreateGameObject("Obj")->AddComponent<Spinner>();
  engine.Step(1.0 / 60.0);  // Start pass out of the way
  for (auto _ : state) engine.Step(1.0 / 60.0);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FrameWithThousandUpdatingComponents)->Unit(benchmark::kMicrosecond);

cs::Routine WaitLong() {
  for (;;) co_await cs::WaitForSeconds{1.0e6f};
}

// One frame with 1,000 live routines waiting on seconds.
void BM_FrameWithThousandWaitingRoutines(benchmark::State& state) {
  cs::Engine engine;
  engine.logTail().SetEcho(false);
  auto* host = engine.CreateGameObject("Host")->AddComponent<cs::Component>();
  for (int i = 0; i < 1000; ++i) host->StartCoroutine(WaitLong());
  engine.Step(1.0 / 60.0);
  for (auto _ : state) engine.Step(1.0 / 60.0);
  state.counters["live"] = static_cast<double>(engine.routines().liveRoutineCount());
}
BENCHMARK(BM_FrameWithThousandWaitingRoutines)->Unit(benchmark::kMicrosecond);

}  // namespace
