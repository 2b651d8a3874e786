#pragma once
// The windowed loop's real clock: the time between frames, and a cap that
// holds the loop at most at a given rate when the swap does not wait for the
// display (no vsync, or a display faster than the game's 60 frames a
// second; rules counted per frame, such as fuel drain, assume 60).
//
// The wait sleeps: the thread sleeps until 0.2 ms before the frame is due
// and only those last 0.2 ms are spun, so a capped game leaves the CPU idle
// between frames. Frames are due on a steady beat (one period after the
// previous due time, not after the previous frame's end), and the first
// frame is due at once.
#include <chrono>

namespace cs {

class FramePacer {
 public:
  // Frames longer than this count as this long (seconds): a stall (a drag of
  // the window, a breakpoint) must not throw the car across the course.
  static constexpr double kMaxFrame = 0.1;
  // The spin at the end of a wait, seconds.
  static constexpr double kSpin = 0.0002;

  FramePacer();
  // Seconds since the previous Tick (or since construction), clamped to
  // 0..kMaxFrame.
  double Tick();
  // Waits until the next frame of a `period`-second beat is due; the first
  // call returns at once. 0 or less returns at once.
  void WaitFor(double period);

 private:
  using Clock = std::chrono::steady_clock;
  Clock::time_point last_;
  Clock::time_point due_{};
  bool started_ = false;
};

}  // namespace cs
