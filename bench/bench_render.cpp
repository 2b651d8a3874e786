// Whole windowed frames of level 1 with the built-in driver at the wheel, at
// 1280x720 through SDL's offscreen driver (Mesa's llvmpipe software
// rasteriser here): engine step, 3D and UI drawing, and the swap. Reports
// frames per second at the median frame and the 50th, 90th and 99th
// percentile frame times. Vsync off, no frame cap.
//
//   SDL_VIDEODRIVER=offscreen ./build/release/bench/bench_render
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "BenchWindow.h"
#include "GameBench.h"
#include "platform/desktop/Window.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/LogTail.h"
#include "platform/render/Renderer.h"
#include "platform/storage/PrefStore.h"
#include "scenes/GamePlayScene.h"
#include "scenes/RunOptions.h"
#include "scenes/SceneRegistry.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

void BM_LevelOneWindowedFrame(benchmark::State& state) {
  cs::LogTail quiet;
  quiet.SetEcho(false);
  auto window = curbside::bench::OpenBenchWindow(state);
  if (!window) return;
  auto store = cs::PrefStore::OpenInMemory();
  {
    cs::Engine engine(curbside::bench::GameEngineConfig());
    curbside::bench::ReadyGameEngine(engine, *store);
    curbside::bench::ChooseLevelOneDrive(engine);
    curbside::RunOptions::Of(engine).quitWhenLevelEnds = true;
    cs::Renderer::Install(engine, *window);
    curbside::SceneRegistry::RegisterAll(engine);
    auto restart = [&] {
      engine.sceneManager().LoadScene(curbside::GamePlayScene::kName);
      for (int i = 0; i < 60 * 6; ++i) engine.Step(kFrame);  // past the countdown
    };
    restart();
    std::vector<double> ms;
    int frames = 0;
    for (auto _ : state) {
      const auto t0 = std::chrono::steady_clock::now();
      engine.Step(kFrame);
      window->Swap();
      window->Finish();
      const auto t1 = std::chrono::steady_clock::now();
      ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
      // Measure the drive, not the end screen (level 1 takes about 20 s).
      if (++frames == 60 * 12) {
        state.PauseTiming();
        restart();
        frames = 0;
        state.ResumeTiming();
      }
    }
    std::sort(ms.begin(), ms.end());
    auto pct = [&](double p) {
      return ms.empty()
                 ? 0.0
                 : ms[std::min(ms.size() - 1,
                               static_cast<std::size_t>(p * static_cast<double>(ms.size())))];
    };
    state.counters["p50_ms"] = pct(0.50);
    state.counters["p90_ms"] = pct(0.90);
    state.counters["p99_ms"] = pct(0.99);
    state.counters["fps_median"] = pct(0.50) > 0.0 ? 1000.0 / pct(0.50) : 0.0;
  }
}
BENCHMARK(BM_LevelOneWindowedFrame)->Unit(benchmark::kMillisecond)->Iterations(2000);

}  // namespace
