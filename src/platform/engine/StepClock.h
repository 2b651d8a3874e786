#pragma once
// The fixed game step of a drawn loop whose frames come at any rate: the
// display's (60, 75, 120, 144 Hz...) or as fast as the machine can. Every
// frame hands in the real seconds since the previous one; the clock says
// how many game steps of `step` seconds are due (zero, one or a few) and
// how far the time left over reaches into the next step (`alpha`, 0..1),
// which the renderer uses to draw poses between the last two steps. So the
// per-frame rules (fuel drain, routines, physics) run at 60 Hz whatever the
// display does, and motion is smooth at any refresh rate.
//
// A long stall (a dragged window, a breakpoint) is cut to `maxSteps` steps
// so the game does not race to catch up; the time beyond is dropped.
namespace cs {

class StepClock {
 public:
  explicit StepClock(double step = 1.0 / 60.0, int maxSteps = 6);

  // Adds a frame of `realSeconds` (negative counts as 0) and returns the
  // number of steps due now. The caller runs them, then draws with alpha().
  int Advance(double realSeconds);
  // The share of a step the time left over stands for, 0 (just stepped)
  // up to below 1.
  double alpha() const { return pending_ / step_; }
  double step() const { return step_; }
  // Steps due in all frames so far.
  long long stepsTotal() const { return stepsTotal_; }

 private:
  double step_;
  int maxSteps_;
  double pending_ = 0.0;  // real seconds not yet stepped, below one step
  long long stepsTotal_ = 0;
};

}  // namespace cs
