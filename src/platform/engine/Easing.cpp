/*
 * Computes each curve in closed form from its two arguments, with no stored state. The guards
 * settle both ends first, so the formulas see only t strictly between 0 and 1. Where a curve has
 * both forms, Out is In mirrored: out(t) = 1 - in(1 - t).
 */
#include "platform/engine/Easing.h"

#include <cmath>

namespace cs {
namespace {

constexpr float kPi = 3.14159265358979323846f;
// The overshoot of the "back" curves: about 10 % past the end value.
constexpr float kBack = 1.70158f;

float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

}  // namespace

float Easing::Evaluate(Type type, float t) {
  if (!(t > 0.0f)) return 0.0f;  // also NaN
  if (t >= 1.0f) return 1.0f;
  switch (type) {
    case Type::Linear:
      return t;
    case Type::EaseInQuad:
      return t * t;
    case Type::EaseOutQuad:
      return 1.0f - (1.0f - t) * (1.0f - t);
    case Type::EaseInOutQuad:
      return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Type::EaseInCubic:
      return t * t * t;
    case Type::EaseOutCubic: {
      const float u = 1.0f - t;
      return 1.0f - u * u * u;
    }
    case Type::EaseInOutCubic: {
      if (t < 0.5f) return 4.0f * t * t * t;
      const float u = 1.0f - t;
      return 1.0f - 4.0f * u * u * u;
    }
    case Type::EaseInSine:
      return 1.0f - std::cos(t * kPi / 2.0f);
    case Type::EaseOutSine:
      return std::sin(t * kPi / 2.0f);
    case Type::EaseInOutSine:
      return 0.5f * (1.0f - std::cos(t * kPi));
    case Type::EaseInBack:
      return t * t * ((kBack + 1.0f) * t - kBack);
    case Type::EaseOutBack: {
      const float u = t - 1.0f;
      return 1.0f + u * u * ((kBack + 1.0f) * u + kBack);
    }
    case Type::EaseInOutBack: {
      // Each half is drawn at half height, so the larger constant keeps the overshoot near 10 %.
      constexpr float s = kBack * 1.525f;
      if (t < 0.5f) {
        const float u = 2.0f * t;
        return 0.5f * u * u * ((s + 1.0f) * u - s);
      }
      const float u = 2.0f * t - 2.0f;
      return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
    }
    case Type::EaseOutElastic: {
      // Decays by 2^-10t while swinging three times per unit of t.
      constexpr float c = 2.0f * kPi / 3.0f;
      // Just before t = 1 this is still about 1.0005; the guard above makes the end exact.
      return std::pow(2.0f, -10.0f * t) * std::sin((10.0f * t - 0.75f) * c) + 1.0f;
    }
    case Type::EaseInBounce:
      return 1.0f - OutBounce(1.0f - t);
    case Type::EaseOutBounce:
      return OutBounce(t);
  }
  return t;
}

}  // namespace cs
