// Cost of one headless frame of level 1 with the built-in driver at the
// wheel (physics, triggers and every component included), against the same
// world stepped by Bullet alone.
#include <benchmark/benchmark.h>

#include <memory>

#include "GameBench.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/storage/PrefStore.h"
#include "scenes/GamePlayScene.h"
#include "scenes/RunOptions.h"
#include "scenes/SceneRegistry.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Level 1, driving: past the countdown, 2 s into the drive.
struct DrivingLevel {
  std::unique_ptr<cs::PrefStore> store = cs::PrefStore::OpenInMemory();
  cs::Engine engine{curbside::bench::GameEngineConfig()};
  DrivingLevel() {
    curbside::bench::ReadyGameEngine(engine, *store);
    // As the headless game runs: a silent audio backend that keeps its
    // voices (without one, the engine hum is asked to start every frame).
    cs::AudioSystem::Install(engine);
    curbside::bench::ChooseLevelOneDrive(engine);
    curbside::RunOptions::Of(engine).quitWhenLevelEnds = true;
    curbside::SceneRegistry::RegisterAll(engine);
    engine.sceneManager().LoadScene(curbside::GamePlayScene::kName);
    for (int i = 0; i < 60 * 7; ++i) engine.Step(kFrame);
  }
};

void BM_LevelOneFrameDriving(benchmark::State& state) {
  DrivingLevel level;
  int frames = 0;
  for (auto _ : state) {
    level.engine.Step(kFrame);
    // Keep measuring the drive, not the end screen: restart well before the
    // finish (about 18 s of driving).
    if (++frames == 60 * 10) {
      state.PauseTiming();
      level.engine.sceneManager().LoadScene(curbside::GamePlayScene::kName);
      for (int i = 0; i < 60 * 7; ++i) level.engine.Step(kFrame);
      frames = 0;
      state.ResumeTiming();
    }
  }
  cs::PhysicsWorld& world = cs::PhysicsWorld::Of(level.engine);
  state.counters["colliders"] = world.colliderCount();
  state.counters["triggers"] = world.triggerCount();
  state.counters["bodies"] = world.bodyCount();
  state.counters["components"] =
      static_cast<double>(level.engine.activeScene().components().size() +
                          level.engine.persistentScene().components().size());
}
BENCHMARK(BM_LevelOneFrameDriving)->Unit(benchmark::kMicrosecond);

// The same world stepped by Bullet alone, on the same schedule: 10 s from the
// drive's start, then the level again, so that both measure the car on the
// course (left alone longer, the car would leave the course and Bullet would
// have less to do).
void BM_LevelOneBulletAlone(benchmark::State& state) {
  DrivingLevel level;
  int frames = 0;
  for (auto _ : state) {
    cs::PhysicsWorld::Of(level.engine).StepSimulationOnly(static_cast<float>(kFrame));
    if (++frames == 60 * 10) {
      state.PauseTiming();
      level.engine.sceneManager().LoadScene(curbside::GamePlayScene::kName);
      for (int i = 0; i < 60 * 7; ++i) level.engine.Step(kFrame);
      frames = 0;
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_LevelOneBulletAlone)->Unit(benchmark::kMicrosecond);

}  // namespace
