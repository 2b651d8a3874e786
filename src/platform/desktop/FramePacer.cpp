#include "platform/desktop/FramePacer.h"

#include <algorithm>

#include <SDL2/SDL.h>

namespace cs {

FramePacer::FramePacer() : last_(SDL_GetPerformanceCounter()) {}

double FramePacer::Tick() {
  const Uint64 now = SDL_GetPerformanceCounter();
  const double dt =
      static_cast<double>(now - last_) / static_cast<double>(SDL_GetPerformanceFrequency());
  last_ = now;
  return std::clamp(dt, 0.0, kMaxFrame);
}

void FramePacer::WaitFor(double period) const {
  if (period <= 0.0) return;
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  const auto deadline = last_ + static_cast<Uint64>(period * freq);
  for (;;) {
    const Uint64 now = SDL_GetPerformanceCounter();
    if (now >= deadline) return;
    const double left = static_cast<double>(deadline - now) / freq;
    // Sleep most of the wait, spin the last millisecond for an even pace.
    if (left > 0.002) SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000.0));
  }
}

}  // namespace cs
