// Windowed memory across scene loads: "GamePlay" loaded 20 times in one run,
// each time played for two seconds with the built-in driver and drawn at
// 1280x720, the resident memory read after each load's frames. Reports the
// resident memory after the second and the last load, their difference and
// the peak. Runs on whatever SDL video driver the environment names (under
// Xvfb, or SDL_VIDEODRIVER=offscreen).
//
//   xvfb-run -s "-screen 0 1280x720x24" ./build/release/bench/bench_scene_loads
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "GameBench.h"
#include "platform/desktop/Window.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/LogTail.h"
#include "platform/render/GpuObjects.h"
#include "platform/render/Renderer.h"
#include "platform/storage/PrefStore.h"
#include "scenes/GamePlayScene.h"
#include "scenes/SceneRegistry.h"

namespace {

double ResidentMb() {
  std::ifstream statm("/proc/self/statm");
  long long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

double PeakMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

void BM_TwentyGamePlayLoads(benchmark::State& state) {
  cs::LogTail quiet;
  quiet.SetEcho(false);
  std::string why;
  auto window = cs::Window::Open(cs::WindowConfig{.vsync = false}, &why);
  if (!window) {
    state.SkipWithError(("no window: " + why).c_str());
    return;
  }
  auto store = cs::PrefStore::OpenInMemory();
  std::vector<double> mb;
  int gpuAfterSecond = 0, gpuAfterLast = 0;
  for (auto _ : state) {
    cs::Engine engine(curbside::bench::GameEngineConfig());
    curbside::bench::ReadyGameEngine(engine, *store);
    curbside::bench::ChooseLevelOneDrive(engine);
    cs::Renderer::Install(engine, *window);
    curbside::SceneRegistry::RegisterAll(engine);
    for (int load = 1; load <= 20; ++load) {
      engine.sceneManager().LoadScene(curbside::GamePlayScene::kName);
      for (int i = 0; i < 120; ++i) {
        engine.Step(1.0 / 60.0);
        window->Swap();
      }
      mb.push_back(ResidentMb());
      if (load == 2) gpuAfterSecond = cs::GpuObjects::Live();
      gpuAfterLast = cs::GpuObjects::Live();
    }
  }
  if (mb.size() < 20) return;
  state.counters["rss_load2_mb"] = mb[1];
  state.counters["rss_load20_mb"] = mb.back();
  state.counters["growth_mb"] = mb.back() - mb[1];
  state.counters["peak_mb"] = PeakMb();
  state.counters["gpu_objects_load2"] = gpuAfterSecond;
  state.counters["gpu_objects_load20"] = gpuAfterLast;
}
BENCHMARK(BM_TwentyGamePlayLoads)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
