#pragma once
// Frame time of the engine. Units: seconds. "Scaled" time follows timeScale
// (0 freezes it, which the game uses as its pause switch); "unscaled" time is
// real time as the loop measures it (with --fixed-dt, the fixed step).
#include <cstdint>

namespace cs {

class Time {
 public:
  float deltaTime() const { return deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  // Accumulated seconds; double so that long runs do not drift.
  double time() const { return time_; }
  double unscaledTime() const { return unscaledTime_; }
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
  std::int64_t frameCount() const { return frameCount_; }
  // Physics step length; physics runs at this rate on scaled time.
  float fixedDeltaTime() const { return fixedDeltaTime_; }
  void SetFixedDeltaTime(float dt) { fixedDeltaTime_ = dt > 0.0f ? dt : fixedDeltaTime_; }

  // Called by the engine at the start of each frame with the real frame time.
  // `held`: scaled time stands still this frame whatever the time scale (the
  // game is covered, see Engine::SetCovered); the scale itself is kept.
  void BeginFrame(double realDelta, bool held = false) {
    const double scale = held ? 0.0 : timeScale_;
    unscaledDeltaTime_ = static_cast<float>(realDelta);
    deltaTime_ = static_cast<float>(realDelta * scale);
    unscaledTime_ += realDelta;
    time_ += realDelta * scale;
    ++frameCount_;
  }

 private:
  float deltaTime_ = 0.0f;
  float unscaledDeltaTime_ = 0.0f;
  double time_ = 0.0;
  double unscaledTime_ = 0.0;
  float timeScale_ = 1.0f;
  float fixedDeltaTime_ = 1.0f / 60.0f;
  std::int64_t frameCount_ = 0;
};

}  // namespace cs
