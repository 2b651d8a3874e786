#pragma once
// A sample server on 127.0.0.1 serving assets/web (or a folder of the test's
// own), and a loop that polls the engine's web requests until a condition
// holds. The deadline only guards against a hang; no test asserts on time.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "SampleServer.h"
#include "platform/web/WebRequests.h"

namespace curbside::testing {

inline std::filesystem::path SampleWebDir() {
  return CURBSIDE_SAMPLE_WEB_DIR;
}

// Polls `web` (and sleeps a millisecond between polls) until `done` or 20 s.
inline bool PollUntil(cs::WebRequests& web, const std::function<bool()>& done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    web.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Starts a server on a free port; ASSERTs in the caller through `ok`.
inline std::unique_ptr<sample::SampleServer> StartSampleServer(
    sample::Fault fault = sample::Fault::None, std::filesystem::path folder = SampleWebDir()) {
  auto server = std::make_unique<sample::SampleServer>(std::move(folder));
  std::string error;
  if (!server->Start(0, fault, error)) {
    ADD_FAILURE() << "the sample server did not start: " << error;
    return nullptr;
  }
  return server;
}

}  // namespace curbside::testing
