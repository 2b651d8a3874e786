#pragma once
// Progress of a background scene load. progress climbs to exactly 0.9 and
// holds there while allowSceneActivation is false; once it is released the
// scene switches at the end of a frame, progress becomes 1 and isDone true.
namespace cs {

class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation = true;

 private:
  friend class SceneManager;
  float progress_ = 0.0f;
  bool done_ = false;
  bool abandoned_ = false;
};

}  // namespace cs
