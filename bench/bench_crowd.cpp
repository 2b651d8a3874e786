// Cost of a dancing crowd: one frame of 100 figures, each animator
// evaluating its state machine and writing the pose of its seven jointed
// parts.
#include <benchmark/benchmark.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "scenes/ShowcaseParts.h"

namespace {

void BM_FrameWithHundredDancers(benchmark::State& state) {
  cs::Engine engine;
  engine.logTail().SetEcho(false);
  engine.BeginConstruction();
  curbside::ShowcaseParts::Crowd(engine.activeScene(), nullptr, "Crowd", {0, 0, 0}, 20.0f, 100);
  engine.EndConstruction();
  engine.Step(1.0 / 60.0);  // Start pass out of the way
  for (auto _ : state) engine.Step(1.0 / 60.0);
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_FrameWithHundredDancers)->Unit(benchmark::kMicrosecond);

}  // namespace
