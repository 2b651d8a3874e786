// curbside-sample-server: serves a folder of sample documents on loopback for
// running the game against real HTTP, with switches to fail on purpose.
//
//   curbside-sample-server [--port N] [--folder DIR] [--fault NAME[:PREFIX]]
//
// Prints "listening on http://127.0.0.1:PORT" once it serves, then runs until
// interrupted. Run the game with --web-base http://127.0.0.1:PORT.
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

#include <CLI/CLI.hpp>

#include "SampleServer.h"

namespace {
volatile std::sig_atomic_t gStop = 0;
void OnSignal(int) {
  gStop = 1;
}
}  // namespace

int main(int argc, char** argv) {
  int port = 8080;
  std::string folder = CURBSIDE_SAMPLE_FOLDER;
  std::string faultText = "none";
  CLI::App cli{"Serves Curbside's sample web documents on 127.0.0.1", "curbside-sample-server"};
  cli.add_option("--port", port, "Port on 127.0.0.1 (0 picks a free one)")
      ->check(CLI::Range(0, 65535));
  cli.add_option("--folder", folder, "Folder whose files are served by their paths")
      ->check(CLI::ExistingDirectory);
  cli.add_option("--fault", faultText,
                 "Fail on purpose: none, refuse, 404, 500, truncate, stall, oversize, "
                 "malformed or redirect; NAME:/path/ fails only documents under that path");
  CLI11_PARSE(cli, argc, argv);

  const std::size_t colon = faultText.find(':');
  const std::string faultName = faultText.substr(0, colon);
  const std::string prefix = colon == std::string::npos ? "" : faultText.substr(colon + 1);
  const auto fault = curbside::sample::ParseFault(faultName);
  if (!fault) {
    std::cerr << "curbside-sample-server: unknown fault '" << faultName
              << "': use none, refuse, 404, 500, truncate, stall, oversize, malformed or "
                 "redirect\n";
    return 2;
  }
  curbside::sample::SampleServer server(folder);
  std::string error;
  if (!server.Start(
          port, *fault == curbside::sample::Fault::Refuse ? *fault : curbside::sample::Fault::None,
          error)) {
    std::cerr << "curbside-sample-server: " << error
              << ": pick another with --port, or --port 0 for a free one\n";
    return 1;
  }
  if (*fault != curbside::sample::Fault::Refuse) server.SetFault(*fault, prefix);
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::printf("listening on %s (fault: %s, folder: %s)\n", server.origin().c_str(),
              std::string(curbside::sample::FaultName(*fault)).c_str(), folder.c_str());
  std::fflush(stdout);
  while (!gStop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  server.Stop();
  return 0;
}
