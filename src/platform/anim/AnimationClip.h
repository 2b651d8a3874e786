#pragma once
// A clip: motion of a figure's parts over `length` seconds. Each track moves
// one part, found by its path of names below the animated object ("" is the
// object itself), through keyframes or a procedural curve. Values are
// offsets from the part's rest layout: Rotation tracks give Euler degrees
// turned on top of the rest rotation, Position tracks metres added to the
// rest position. So one clip fits figures of any size.
//
// A looping clip wraps its time; a clip played once holds its last pose.
// Plain value, shared read-only by every animator that plays it.
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace cs {

struct Keyframe {
  float time = 0.0f;  // seconds from the clip's start
  glm::vec3 value{0.0f};
};

struct AnimationTrack {
  enum class Property { Rotation, Position };
  std::string path;
  Property property = Property::Rotation;
  // Keys in time order, eased between (smoothstep); before the first key the
  // first value holds, after the last the last.
  std::vector<Keyframe> keys;
  // When set, used instead of the keys: value at a time in seconds.
  std::function<glm::vec3(float)> curve;

  glm::vec3 Evaluate(float seconds) const;
};

class AnimationClip {
 public:
  std::string name;
  float length = 1.0f;  // seconds; at least a frame
  bool loop = true;
  std::vector<AnimationTrack> tracks;

  AnimationClip(std::string clipName, float seconds, bool looping)
      : name(std::move(clipName)), length(seconds), loop(looping) {}

  AnimationClip& Rotate(std::string path, std::vector<Keyframe> keys);
  AnimationClip& Move(std::string path, std::vector<Keyframe> keys);
  AnimationClip& Curve(std::string path, AnimationTrack::Property property,
                       std::function<glm::vec3(float)> curve);

  // The clip's local time for `seconds` since it began: wrapped when it
  // loops, held at the end when it does not.
  float LocalTime(float seconds) const;
};

}  // namespace cs
