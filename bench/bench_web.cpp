// One frame's poll of the engine's web requests with 20 requests in flight
// against the sample server on 127.0.0.1: idle (the server stalls, every
// transfer waits), turning over (small replies finish and are replaced) and
// streaming (every transfer is receiving a large body).
// Each iteration is one WebRequests::Poll, the call the engine makes at the
// start of every frame; the frame budget at 60 frames a second is 16.7 ms.
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "SampleServer.h"
#include "platform/engine/LogTail.h"
#include "platform/engine/Object.h"
#include "platform/web/WebRequests.h"

namespace {

constexpr int kInFlight = 20;

void PollWithRequestsInFlight(benchmark::State& state, curbside::sample::Fault fault) {
  cs::LogTail quiet;
  quiet.SetEcho(false);
  curbside::sample::SampleServer server(CURBSIDE_SAMPLE_WEB_DIR);
  std::string error;
  if (!server.Start(0, curbside::sample::Fault::None, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  server.SetFault(fault);
  cs::WebRequests web;
  cs::Object owner;
  cs::WebRequestOptions options;
  options.totalTimeout = 3600.0;
  options.maxBytes = 1u << 30;  // the busy body never hits the cap
  const std::string url = server.origin() + "/ads/AdsData.xml";
  auto fill = [&] {
    while (web.InFlight() < static_cast<std::size_t>(kInFlight))
      web.Get(
          url, owner, [](const cs::WebReply&) {}, options);
  };
  fill();
  for (int i = 0; i < 200; ++i) web.Poll();  // connections up before timing
  for (auto _ : state) {
    web.Poll();
    state.PauseTiming();
    fill();  // a finished busy transfer is replaced outside the timing
    state.ResumeTiming();
  }
  state.counters["in_flight"] = static_cast<double>(web.InFlight());
  state.SetLabel("one Poll with 20 requests in flight");
}

void BM_PollTwentyStalledRequests(benchmark::State& state) {
  PollWithRequestsInFlight(state, curbside::sample::Fault::Stall);
}
// Replies of the sample document's size: transfers finish and are replaced
// all the time, so polls connect, send, receive and call back.
void BM_PollTwentyRequestsTurningOver(benchmark::State& state) {
  PollWithRequestsInFlight(state, curbside::sample::Fault::None);
}
// The extreme: 20 bodies of 3 MiB at loopback speed; a poll copies what
// the sockets hold (megabytes), so its cost is the data's, not the count's.
void BM_PollTwentyStreamingRequests(benchmark::State& state) {
  PollWithRequestsInFlight(state, curbside::sample::Fault::Oversize);
}

BENCHMARK(BM_PollTwentyStalledRequests)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PollTwentyRequestsTurningOver)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PollTwentyStreamingRequests)->Unit(benchmark::kMicrosecond);

}  // namespace
