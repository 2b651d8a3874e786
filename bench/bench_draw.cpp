// The drawing alone: level 1's view at frame 300 (the car on the road, the
// HUD on top) drawn again and again at 1280x720 through SDL's offscreen
// driver, each frame finished before the next. No engine step: what the
// renderer and the GL driver cost per frame. The arguments are the render
// scale, in percent, and whether the sun casts shadows (1) or not (0).
//
//   SDL_VIDEODRIVER=offscreen ./build/release/bench/bench_draw
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "BenchWindow.h"
#include "GameBench.h"
#include "platform/desktop/Window.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/LogTail.h"
#include "platform/render/Renderer.h"
#include "platform/storage/PrefStore.h"
#include "scenes/GamePlayScene.h"
#include "scenes/SceneRegistry.h"

namespace {

void BM_DrawLevelOneView(benchmark::State& state) {
  cs::LogTail quiet;
  quiet.SetEcho(false);
  auto window = curbside::bench::OpenBenchWindow(state);
  if (!window) return;
  auto store = cs::PrefStore::OpenInMemory();
  {
    cs::Engine engine(curbside::bench::GameEngineConfig());
    curbside::bench::ReadyGameEngine(engine, *store);
    curbside::bench::ChooseLevelOneDrive(engine);
    auto& renderer = cs::Renderer::Install(engine, *window);
    renderer.renderScale = static_cast<float>(state.range(0)) / 100.0f;
    renderer.shadows = state.range(1) != 0;
    curbside::SceneRegistry::RegisterAll(engine);
    engine.sceneManager().LoadScene(curbside::GamePlayScene::kName);
    for (int i = 0; i < 300; ++i) engine.Step(1.0 / 60.0);
    // The driver builds its programs on first use: not part of a frame.
    for (int i = 0; i < 5; ++i) {
      renderer.DrawFrame(engine);
      window->Finish();
    }
    for (auto _ : state) {
      renderer.DrawFrame(engine);
      window->Swap();
      window->Finish();
    }
  }
}
BENCHMARK(BM_DrawLevelOneView)
    ->Args({100, 1})
    ->Args({100, 0})
    ->Args({50, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
