/*
 * Builds clips from keyed or function-driven tracks through chainable calls, samples a track at a
 * time, and maps running time into the clip's length; sampling itself never wraps time.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace cs {

glm::vec3 AnimationTrack::Evaluate(float seconds) const {
  if (curve) return curve(seconds);
  if (keys.empty()) return glm::vec3(0.0f);
  if (seconds <= keys.front().time) return keys.front().value;
  if (seconds >= keys.back().time) return keys.back().value;
  // Keys must be in ascending time order. The two end checks above guarantee a key on both sides,
  // so stepping back from `next` is valid.
  const auto next = std::upper_bound(keys.begin(), keys.end(), seconds,
                                     [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& b = *next;
  const Keyframe& a = *(next - 1);
  const float span = b.time - a.time;
  float u = span > 0.0f ? (seconds - a.time) / span : 1.0f;
  // Eases in and out of every key: a quarter of the way gives 0.0625 * 2.5 = 0.156.
  u = u * u * (3.0f - 2.0f * u);
  return glm::mix(a.value, b.value, u);
}

AnimationClip& AnimationClip::Rotate(std::string path, std::vector<Keyframe> keys) {
  tracks.push_back({std::move(path), AnimationTrack::Property::Rotation, std::move(keys), {}});
  return *this;
}

AnimationClip& AnimationClip::Move(std::string path, std::vector<Keyframe> keys) {
  tracks.push_back({std::move(path), AnimationTrack::Property::Position, std::move(keys), {}});
  return *this;
}

AnimationClip& AnimationClip::Curve(std::string path, AnimationTrack::Property property,
                                    std::function<glm::vec3(float)> fn) {
  tracks.push_back({std::move(path), property, {}, std::move(fn)});
  return *this;
}

float AnimationClip::LocalTime(float seconds) const {
  // The floor keeps fmod's divisor above zero.
  const float len = std::max(length, 1e-3f);
  if (seconds <= 0.0f) return 0.0f;
  if (!loop) return std::min(seconds, len);
  // With length 2, 5 s gives 1 and exactly 2 s gives 0.
  return std::fmod(seconds, len);
}

}  // namespace cs
