// The endless mode with the built-in driver at the wheel, headless, as the
// game ships it.
//
// BM_EndlessSoak: one run of 100,000 frames at 60 frames per second (about
// 28 minutes of play). Reports the process's peak resident memory (VmHWM),
// its resident memory (VmRSS) and the scene's object count after 10,000 and
// after 100,000 frames, which must agree within noise since the track pool
// never grows, and the percentiles of the frame time. A failed run restarts the scene, as the
// end screen's button would.
//
// BM_EndlessFrameDriving: the cost of one frame on the track.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "GameBench.h"
#include "gameplay/GameManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PrefStore.h"
#include "scenes/GamePlayScene.h"
#include "scenes/RunOptions.h"
#include "scenes/SceneRegistry.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Kilobytes from a "Name:   123 kB" line of /proc/self/status.
double StatusKb(const char* name) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(name, 0) == 0) return std::atof(line.c_str() + std::strlen(name) + 1);
  return -1.0;
}

struct EndlessRun {
  std::unique_ptr<cs::PrefStore> store = cs::PrefStore::OpenInMemory();
  cs::Engine engine{curbside::bench::GameEngineConfig()};
  long checkpoints = 0;
  long bosses = 0;
  long failures = 0;

  EndlessRun() {
    curbside::bench::ReadyGameEngine(engine, *store);
    cs::PlayerPrefs::Of(engine).SetInt("Mode", 2);
    curbside::RunOptions::Of(engine).autoplay = curbside::RunOptions::Autoplay::Drive;
    // A failure presses Restart instead of quitting: the soak goes on.
    curbside::RunOptions::Of(engine).quitWhenLevelEnds = false;
    engine.events().SetSink([this](const cs::GameEvent& e) {
      if (e.type == "checkpoint") ++checkpoints;
      if (e.type == "boss_section") ++bosses;
      if (e.type == "fail") ++failures;
    });
    curbside::SceneRegistry::RegisterAll(engine);
    engine.sceneManager().LoadScene(curbside::GamePlayScene::kName);
    engine.Step(kFrame);
  }
};

void BM_EndlessSoak(benchmark::State& state) {
  constexpr int kFrames = 100000;
  constexpr int kEarly = 10000;
  for (auto _ : state) {
    EndlessRun run;
    // Filled in up front, so that its pages are resident before the first
    // reading and do not show as growth.
    std::vector<double> micros(kFrames, 0.0);
    double peakEarly = 0, peakLate = 0, rssEarly = 0, rssLate = 0, objectsEarly = 0,
           objectsLate = 0;
    for (int i = 1; i <= kFrames; ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      run.engine.Step(kFrame);
      const auto t1 = std::chrono::steady_clock::now();
      micros[static_cast<std::size_t>(i - 1)] =
          std::chrono::duration<double, std::micro>(t1 - t0).count();
      if (i == kEarly || i == kFrames) {
        const bool early = i == kEarly;
        (early ? peakEarly : peakLate) = StatusKb("VmHWM:") / 1024.0;
        (early ? rssEarly : rssLate) = StatusKb("VmRSS:") / 1024.0;
        (early ? objectsEarly : objectsLate) =
            static_cast<double>(run.engine.activeScene().objects().size());
      }
    }
    std::sort(micros.begin(), micros.end());
    auto pct = [&](double p) {
      return micros[std::min(micros.size() - 1, static_cast<std::size_t>(p * micros.size()))];
    };
    state.counters["peak_rss_mb_10k"] = peakEarly;
    state.counters["peak_rss_mb_100k"] = peakLate;
    state.counters["rss_mb_10k"] = rssEarly;
    state.counters["rss_mb_100k"] = rssLate;
    state.counters["objects_10k"] = objectsEarly;
    state.counters["objects_100k"] = objectsLate;
    state.counters["frame_us_p50"] = pct(0.50);
    state.counters["frame_us_p90"] = pct(0.90);
    state.counters["frame_us_p99"] = pct(0.99);
    state.counters["frame_us_p999"] = pct(0.999);
    state.counters["frame_us_max"] = micros.back();
    state.counters["checkpoints"] = static_cast<double>(run.checkpoints);
    state.counters["boss_sections"] = static_cast<double>(run.bosses);
    state.counters["failures"] = static_cast<double>(run.failures);
  }
}
BENCHMARK(BM_EndlessSoak)->Iterations(1)->Unit(benchmark::kSecond);

void BM_EndlessFrameDriving(benchmark::State& state) {
  EndlessRun run;
  for (int i = 0; i < 60 * 10; ++i) run.engine.Step(kFrame);  // past the countdown, at speed
  for (auto _ : state) run.engine.Step(kFrame);
  state.counters["checkpoints"] = static_cast<double>(run.checkpoints);
}
BENCHMARK(BM_EndlessFrameDriving)->Unit(benchmark::kMicrosecond);

}  // namespace
