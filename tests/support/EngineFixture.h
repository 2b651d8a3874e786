#pragma once
// A headless engine stepped by hand at 60 frames per second with a fixed
// seed, told the game's identity (so it finds the game's data folder): the
// base of every game-logic test. Its log tail is quiet; its preferences,
// run options and menu state are its own, so each test starts afresh.
#include <gtest/gtest.h>

#include "core/GameIdentity.h"
#include "platform/engine/Engine.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/web/WebRequests.h"

namespace curbside::testing {

class EngineFixture : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  // Nothing in a test leaves the machine: every remote address of the game
  // goes to a closed port on loopback (refused at once) unless a test
  // points the web base at a server of its own.
  static constexpr const char* kNoWebOrigin = "http://127.0.0.1:9";

  // The engine of a test: headless, the game's identity, seeded.
  static cs::EngineConfig TestConfig(std::uint64_t seed = 42) {
    return cs::EngineConfig{.headless = true, .seed = seed, .identity = GameIdentity::Get()};
  }

  EngineFixture() {
    engine.logTail().SetEcho(false);
    cs::WebRequests::Of(engine).SetBase(kNoWebOrigin);
  }

  // The engine's preferences (an in-memory store unless a test installs one).
  cs::PlayerPrefs& prefs() { return cs::PlayerPrefs::Of(engine); }

  void StepFrames(int n, double dt = kFrame) {
    for (int i = 0; i < n; ++i) engine.Step(dt);
  }
  // Steps until `seconds` of real time have passed.
  void StepSeconds(double seconds, double dt = kFrame) {
    StepFrames(static_cast<int>(seconds / dt + 0.5), dt);
  }

  cs::Engine engine{TestConfig()};
};

}  // namespace curbside::testing
