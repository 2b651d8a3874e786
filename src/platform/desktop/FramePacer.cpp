#include "platform/desktop/FramePacer.h"

#include <algorithm>
#include <thread>

namespace cs {

FramePacer::FramePacer() : last_(Clock::now()) {}

double FramePacer::Tick() {
  const Clock::time_point now = Clock::now();
  const double dt = std::chrono::duration<double>(now - last_).count();
  last_ = now;
  return std::clamp(dt, 0.0, kMaxFrame);
}

void FramePacer::WaitFor(double period) {
  if (period <= 0.0) return;
  const auto step =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(period));
  const Clock::time_point now = Clock::now();
  if (!started_) {
    started_ = true;
    due_ = now + step;
    return;
  }
  // Behind by more than a frame (a stall): start a new beat from now rather
  // than rushing frames to catch up.
  if (now > due_ + step) due_ = now;
  const auto spin =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kSpin));
  if (due_ - now > spin) std::this_thread::sleep_until(due_ - spin);
  while (Clock::now() < due_) {
  }
  due_ += step;
}

}  // namespace cs
