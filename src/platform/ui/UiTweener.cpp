#include "platform/ui/UiTweener.h"

#include <cmath>

#include "platform/engine/Time.h"

namespace cs {
namespace {
// Float sums of frame times fall a hair short of whole durations (60 frames
// of 1/60 s make 0.99999994): that close counts as there.
constexpr float kEndSlack = 1e-5f;
}  // namespace

void UiTweener::Play(bool forward) {
  forward_ = forward;
  SetEnabled(true);
}

void UiTweener::ResetToBeginning() {
  factor_ = forward_ ? 0.0f : 1.0f;
  delayArmed_ = false;
  Sample(factor_, false);
}

void UiTweener::Sample(float f, bool finished) {
  f = f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
  OnUpdate(Easing::Evaluate(method, f), finished);
}

void UiTweener::OnEnable() {
  delayLeft_ = delay;
}

void UiTweener::Update() {
  const Time& t = time();
  float dt = ignoreTimeScale ? t.unscaledDeltaTime() : t.deltaTime();
  // Armed on the first frame after an enable, so a delay set right after
  // the component was added (and enabled) still counts.
  if (!delayArmed_) {
    delayArmed_ = true;
    delayLeft_ = delay;
  }
  if (delayLeft_ > 0.0f) {
    delayLeft_ -= dt;
    if (delayLeft_ > 0.0f) return;
    dt = -delayLeft_;  // the rest of the frame after the delay
    delayLeft_ = 0.0f;
  }
  const float rate = duration > 0.0f ? 1.0f / duration : 1e6f;
  factor_ += (forward_ ? rate : -rate) * dt;

  if (style == Style::Once) {
    const bool atEnd = forward_ ? factor_ >= 1.0f - kEndSlack : factor_ <= kEndSlack;
    if (atEnd) {
      factor_ = forward_ ? 1.0f : 0.0f;
      Sample(factor_, true);
      SetEnabled(false);
      onFinished.Invoke();
      return;
    }
  } else if (style == Style::Loop) {
    factor_ -= std::floor(factor_);
  } else {  // PingPong
    if (factor_ > 1.0f) {
      factor_ = 1.0f - (factor_ - 1.0f);
      forward_ = false;
    } else if (factor_ < 0.0f) {
      factor_ = -factor_;
      forward_ = true;
    }
    factor_ = factor_ < 0.0f ? 0.0f : (factor_ > 1.0f ? 1.0f : factor_);
  }
  Sample(factor_, false);
}

}  // namespace cs
