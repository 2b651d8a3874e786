#pragma once
// The windowed loop's real clock: the time between frames, and a cap that
// holds the loop at most at a given rate when the swap does not wait for the
// display (no vsync, or a display faster than the game's 60 frames a
// second; rules counted per frame, such as fuel drain, assume 60).
namespace cs {

class FramePacer {
 public:
  // Frames longer than this count as this long (seconds): a stall (a drag of
  // the window, a breakpoint) must not throw the car across the course.
  static constexpr double kMaxFrame = 0.1;

  FramePacer();
  // Seconds since the previous Tick (or since construction), clamped to
  // 0..kMaxFrame.
  double Tick();
  // Sleeps until `period` seconds have passed since the last Tick; 0 or
  // less returns at once.
  void WaitFor(double period) const;

 private:
  unsigned long long last_ = 0;  // performance counter
};

}  // namespace cs
