#pragma once
// A headless engine stepped by hand at 60 frames per second with a fixed
// seed: the base of every game-logic test.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/web/WebRequests.h"

namespace curbside::testing {

class EngineFixture : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  // Nothing in a test leaves the machine: every remote address of the game
  // goes to a closed port on loopback (refused at once) unless a test
  // points the web base at a server of its own.
  static constexpr const char* kNoWebOrigin = "http://127.0.0.1:9";

  EngineFixture() {
    cs::Log::SetEcho(false);
    cs::WebRequests::Of(engine).SetBase(kNoWebOrigin);
  }

  void StepFrames(int n, double dt = kFrame) {
    for (int i = 0; i < n; ++i) engine.Step(dt);
  }
  // Steps until `seconds` of real time have passed.
  void StepSeconds(double seconds, double dt = kFrame) {
    StepFrames(static_cast<int>(seconds / dt + 0.5), dt);
  }

  cs::Engine engine{cs::EngineConfig{.headless = true, .seed = 42}};
};

}  // namespace curbside::testing
