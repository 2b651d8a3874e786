#include "platform/engine/StepClock.h"

#include <algorithm>

namespace cs {

namespace {
// Rounding slack, seconds: 144 frames of 1/144 s make exactly 60 steps.
constexpr double kSlack = 1e-9;
}  // namespace

StepClock::StepClock(double step, int maxSteps)
    : step_(step > 0.0 ? step : 1.0 / 60.0), maxSteps_(std::max(1, maxSteps)) {}

int StepClock::Advance(double realSeconds) {
  pending_ += std::max(0.0, realSeconds);
  int due = 0;
  while (pending_ + kSlack >= step_ && due < maxSteps_) {
    pending_ -= step_;
    ++due;
  }
  // Behind by more than the cap: drop the rest rather than race.
  if (pending_ + kSlack >= step_) pending_ = 0.0;
  pending_ = std::max(0.0, pending_);
  stepsTotal_ += due;
  return due;
}

}  // namespace cs
