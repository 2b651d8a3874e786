#pragma once
// Base of the UI toolkit's tweens: a component that moves one value of its
// object between `from` and `to` (the subclass says which) over `duration`
// seconds, shaped by an easing curve.
//
// The tween advances while the component is enabled and its object active,
// from wherever it stands: PlayForward heads for `to`, PlayReverse for
// `from`, so reversing half-way goes back from there. A disabled tween does
// not advance and leaves its value where it is. `delay` seconds pass after
// each enable before it moves. A Once tween that reaches an end lands on the
// exact end value, disables itself and raises onFinished; Loop starts over
// from the other end; PingPong turns round.
//
// Time: game time (stands still at time scale 0), or real time with
// ignoreTimeScale.
#include "platform/engine/Component.h"
#include "platform/engine/Easing.h"
#include "platform/engine/Event.h"

namespace cs {

class UiTweener : public Component {
 public:
  enum class Style { Once, Loop, PingPong };

  Easing::Type method = Easing::Type::Linear;
  Style style = Style::Once;
  float duration = 1.0f;
  float delay = 0.0f;
  bool ignoreTimeScale = false;
  Event<> onFinished;

  // Where the tween stands: 0 = at `from`, 1 = at `to`.
  float tweenFactor() const { return factor_; }
  // +1 heading for `to`, -1 heading for `from`.
  int direction() const { return forward_ ? 1 : -1; }

  // Enables the tween and sets its heading.
  void Play(bool forward);
  void PlayForward() { Play(true); }
  void PlayReverse() { Play(false); }
  // Reverses the heading (enabling the tween).
  void Toggle() { Play(!forward_); }
  // Back to the start of the current heading, delay re-armed; applies the
  // value at once.
  void ResetToBeginning();
  // Applies the value at factor f (0..1) without moving the tween.
  void Sample(float f, bool finished);

  void OnEnable() override;
  void Update() override;

 protected:
  // Apply the eased fraction `value` (may overshoot 0..1 with back or
  // elastic curves) to the object.
  virtual void OnUpdate(float value, bool finished) = 0;

 private:
  float factor_ = 0.0f;
  bool forward_ = true;
  float delayLeft_ = 0.0f;
  bool delayArmed_ = false;
};

}  // namespace cs
