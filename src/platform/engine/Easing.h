#pragma once
// Easing curves shared by the UI toolkit's tweens and the tween library. Each
// maps the fraction of a tween's time, t in [0, 1], to the fraction of the way
// from the start value to the end value. Every curve starts at exactly 0 and
// ends at exactly 1; between them the "back" and "elastic" curves overshoot
// (values above 1 or below 0), which is how a slide-in settles.
namespace cs {

class Easing {
 public:
  enum class Type {
    Linear,
    EaseInQuad,
    EaseOutQuad,
    EaseInOutQuad,
    EaseInCubic,
    EaseOutCubic,
    EaseInOutCubic,
    EaseInSine,
    EaseOutSine,
    EaseInOutSine,
    EaseInBack,
    EaseOutBack,
    EaseInOutBack,
    EaseOutElastic,
    EaseInBounce,
    EaseOutBounce,
  };

  // t outside [0, 1] is clamped first, so a tween that overran its duration
  // by a fraction of a frame lands on its end value.
  static float Evaluate(Type type, float t);
};

}  // namespace cs
