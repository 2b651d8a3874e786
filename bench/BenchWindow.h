// The hidden window the drawing benchmarks draw into: SDL's offscreen
// driver unless the caller's environment names another, no vsync so a frame
// costs what it draws.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "platform/desktop/Window.h"

namespace curbside::bench {

// The window, or null after marking `state` skipped with the reason (no GL
// context on this machine). It must outlive the engine whose renderer uses it.
inline std::unique_ptr<cs::Window> OpenBenchWindow(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  std::string why;
  auto window = cs::Window::Open(cs::WindowConfig{.hidden = true, .vsync = false}, &why);
  if (!window) state.SkipWithError(("no GL context: " + why).c_str());
  return window;
}

}  // namespace curbside::bench
