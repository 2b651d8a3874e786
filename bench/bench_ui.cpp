// The interface's own cost. BM_DrawMenu: the main menu (0), the level grid
// (1) and the car screen (2) drawn again and again at 1280x720 through SDL's
// offscreen driver, each frame finished before the next, with the 3D view
// behind them at a tenth of the resolution so that the interface's share
// shows. BM_PointerHits: headless, pointer hit tests at 64 points spread over
// the level grid.
//
//   SDL_VIDEODRIVER=offscreen ./build/release/bench/bench_ui
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BenchWindow.h"
#include "GameBench.h"
#include "platform/desktop/Window.h"
#include "platform/engine/Engine.h"
#include "platform/engine/LogTail.h"
#include "platform/render/Renderer.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PrefStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "scenes/MainMenuScene.h"
#include "scenes/SceneRegistry.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The menu as a returning player sees it, then the buttons pressed in turn.
bool OpenMenu(cs::Engine& engine, const std::vector<std::string>& presses) {
  cs::PlayerPrefs& prefs = cs::PlayerPrefs::Of(engine);
  prefs.SetInt("VideoPlayCounter", 1);
  prefs.SetInt("TotalCash", 2500);
  prefs.SetInt("CurrentLevel", 4);
  prefs.SetString("RateUsClicked", "true");
  curbside::SceneRegistry::RegisterAll(engine);
  engine.sceneManager().LoadScene(curbside::MainMenuScene::kName);
  for (int i = 0; i < 90; ++i) engine.Step(kFrame);
  for (const std::string& name : presses) {
    cs::GameObject* go = engine.Find(name);
    auto* b = go ? go->GetComponent<cs::Button>() : nullptr;
    if (!b) return false;
    b->Press();
    for (int i = 0; i < 48; ++i) engine.Step(kFrame);
  }
  return true;
}

const std::vector<std::string>& Presses(int screen) {
  static const std::vector<std::vector<std::string>> kScreens = {
      {}, {"PlayButton"}, {"PlayButton", "Level3", "LevelNextButton"}};
  return kScreens[static_cast<std::size_t>(screen)];
}

void BM_DrawMenu(benchmark::State& state) {
  cs::LogTail quiet;
  quiet.SetEcho(false);
  auto window = curbside::bench::OpenBenchWindow(state);
  if (!window) return;
  auto store = cs::PrefStore::OpenInMemory();
  {
    cs::Engine engine(curbside::bench::GameEngineConfig());
    curbside::bench::ReadyGameEngine(engine, *store);
    auto& renderer = cs::Renderer::Install(engine, *window);
    renderer.renderScale = 0.1f;
    if (!OpenMenu(engine, Presses(static_cast<int>(state.range(0))))) {
      state.SkipWithError("a menu button is missing");
    } else {
      for (int i = 0; i < 5; ++i) {
        renderer.DrawFrame(engine);
        window->Finish();
      }
      for (auto _ : state) {
        renderer.DrawFrame(engine);
        window->Swap();
        window->Finish();
      }
      state.counters["draw_calls"] = renderer.lastFrame().drawCalls;
    }
  }
}
BENCHMARK(BM_DrawMenu)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The graphics under 64 points of the level grid (all of them: 0) or the
// topmost one's object (1, what a press or a move asks).
void BM_PointerHits(benchmark::State& state) {
  cs::LogTail quiet;
  quiet.SetEcho(false);
  auto store = cs::PrefStore::OpenInMemory();
  {
    cs::Engine engine(curbside::bench::GameEngineConfig());
    curbside::bench::ReadyGameEngine(engine, *store);
    cs::EventSystem& events = cs::EventSystem::Ensure(engine);
    if (!OpenMenu(engine, Presses(1))) {
      state.SkipWithError("a menu button is missing");
    } else {
      const bool topOnly = state.range(0) == 1;
      std::size_t hits = 0;
      for (auto _ : state) {
        for (int y = 0; y < 8; ++y)
          for (int x = 0; x < 8; ++x) {
            const glm::vec2 at{80.0f + 160.0f * x, 45.0f + 90.0f * y};
            hits += topOnly ? (events.RaycastTop(at) ? 1u : 0u) : events.RaycastAll(at).size();
          }
        benchmark::DoNotOptimize(hits);
      }
    }
  }
}
BENCHMARK(BM_PointerHits)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
