#pragma once
// Position, rotation and scale of a game object in its parent's space, and the
// parent/children tree. Units: world units (metres), rotations as unit
// quaternions; Euler accessors are in degrees, applied Z, then X, then Y
// (roll, pitch, yaw), and read back in [0, 360). Owned by its GameObject.
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/TransformStamps.h"

namespace cs {

class GameObject;

class Transform {
 public:
  // Stamps its changes from the owner's engine (TransformStamps).
  explicit Transform(GameObject& owner);
  ~Transform();
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return gameObject_; }

  // Local layout, relative to the parent.
  glm::vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(glm::vec3 p) {
    localPosition_ = p;
    NoteMoved();
  }
  glm::quat localRotation() const { return localRotation_; }
  void SetLocalRotation(glm::quat q) {
    localRotation_ = glm::normalize(q);
    NoteMoved();
  }
  glm::vec3 localEulerAngles() const { return EulerFromQuat(localRotation_); }
  void SetLocalEulerAngles(glm::vec3 degrees) {
    localRotation_ = QuatFromEuler(degrees);
    NoteMoved();
  }
  glm::vec3 localScale() const { return localScale_; }
  void SetLocalScale(glm::vec3 s) {
    localScale_ = s;
    NoteScaled();
  }

  // World layout, composed through the parents.
  glm::vec3 position() const;
  void SetPosition(glm::vec3 world);
  glm::quat rotation() const;
  void SetRotation(glm::quat world);
  // SetPosition then SetRotation, with the parent's layout composed once.
  void SetPositionAndRotation(glm::vec3 world, glm::quat worldRotation);
  glm::vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
  void SetEulerAngles(glm::vec3 degrees) { SetRotation(QuatFromEuler(degrees)); }
  glm::vec3 lossyScale() const;
  glm::mat4 localToWorldMatrix() const;

  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

  glm::vec3 TransformPoint(glm::vec3 local) const;
  glm::vec3 InverseTransformPoint(glm::vec3 world) const;
  void Translate(glm::vec3 worldDelta) { SetPosition(position() + worldDelta); }
  // Turns about the object's own axes by Euler degrees.
  void Rotate(glm::vec3 degrees) { SetLocalRotation(localRotation_ * QuatFromEuler(degrees)); }
  // Moves and turns the object about a world point and axis by degrees.
  void RotateAround(glm::vec3 point, glm::vec3 axis, float degrees);
  void LookAt(glm::vec3 worldTarget, glm::vec3 worldUp = {0, 1, 0});

  // Tree. worldPositionStays = false keeps the local layout (what templates
  // and pooled pieces want); true keeps the world layout.
  Transform* parent() const { return parent_; }
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  std::size_t childCount() const { return children_.size(); }
  Transform* GetChild(std::size_t i) const { return children_.at(i); }
  const std::vector<Transform*>& children() const { return children_; }
  // Direct child by name, or a '/'-separated path of names.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& ancestor) const;
  Transform& root();

  static glm::quat QuatFromEuler(glm::vec3 degrees);
  static glm::vec3 EulerFromQuat(glm::quat q);

  // Change stamps, from one engine-wide counter that only grows, so that a
  // stamp newer than the one a reader kept means "changed since": movedStamp
  // for any change of the local layout or the parent, scaledStamp for a
  // change of the local scale or the parent. A reader that caches a world
  // pose compares the stamps along the parent chain instead of recomposing
  // the pose (the physics world does, for colliders that did not move).
  std::uint64_t movedStamp() const { return movedStamp_; }
  std::uint64_t scaledStamp() const { return scaledStamp_; }
  // The engine's counter now: a reader keeps it with what it read.
  std::uint64_t StampNow() const { return stamps_.counter; }

  // A reader that keeps the poses of many Transforms that seldom move (the
  // physics world's static colliders) marks each one it reads, parents
  // included, with Watch. Every later change of a marked Transform also
  // sets WatchedStamp to that change's stamp, so one number tells the
  // reader whether any of them changed since it last looked, without
  // visiting them. A mark lasts for the Transform's life; a Transform
  // marked for a reader that no longer needs it only costs that reader a
  // needless look.
  void Watch() { watched_ = true; }
  std::uint64_t WatchedStamp() const { return stamps_.watched; }

 private:
  void NoteMoved() {
    movedStamp_ = ++stamps_.counter;
    if (watched_) stamps_.watched = movedStamp_;
  }
  void NoteScaled() {
    movedStamp_ = scaledStamp_ = ++stamps_.counter;
    if (watched_) stamps_.watched = movedStamp_;
  }

  TransformStamps& stamps_;  // the engine's, which outlives every object
  bool watched_ = false;
  std::uint64_t movedStamp_ = 0;
  std::uint64_t scaledStamp_ = 0;
  GameObject& gameObject_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

}  // namespace cs
