// The setup the benchmarks of the game's scenes share, so that each file
// holds only what it measures.
#pragma once

#include "core/GameIdentity.h"
#include "platform/engine/Engine.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PrefStore.h"
#include "platform/web/WebRequests.h"
#include "scenes/RunOptions.h"

namespace curbside::bench {

// The game's engine for a benchmark: headless stepping with seed 1 (one that
// draws installs a renderer on a window of its own).
inline cs::EngineConfig GameEngineConfig() {
  return cs::EngineConfig{.headless = true,
                          .seed = 1,
                          .identity = GameIdentity::Get(),
                          .webBase = "http://127.0.0.1:9"};
}

// Readies a fresh engine as the game runs in a benchmark: its log quiet, its
// prefs kept in `store` (which outlives the engine), and nothing leaving the
// machine: the game's remote addresses go to a closed port on loopback,
// refused at once, so no request is still in flight (waiting for a name
// server that does not answer) while the benchmark runs.
inline void ReadyGameEngine(cs::Engine& engine, cs::PrefStore& store) {
  engine.logTail().SetEcho(false);
  cs::WebRequests::Of(engine).SetBase("http://127.0.0.1:9");
  cs::PlayerPrefs::Of(engine).Install(&store);
}

// The next "GamePlay" load plays level 1 in the recommended car, the built-in
// driver at the wheel.
inline void ChooseLevelOneDrive(cs::Engine& engine) {
  cs::PlayerPrefs& prefs = cs::PlayerPrefs::Of(engine);
  prefs.SetInt("SelectedLevel", 1);
  prefs.SetInt("CarRecommended", 1);
  RunOptions::Of(engine).autoplay = RunOptions::Autoplay::Drive;
}

}  // namespace curbside::bench
