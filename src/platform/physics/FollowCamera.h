#pragma once
// A chase camera: after every frame's movement (LateUpdate) it moves towards
// a point `distance` metres behind and `height` metres above its target,
// along the target's heading on the ground plane, and looks at the target
// raised by `lookAtHeight`. Its own Transform is the camera pose a renderer
// uses (position, and forward = viewing direction).
//
// Smoothing: the gap to the wanted point shrinks as e^(-damping * t), with t
// in scaled seconds, so it is the same at any frame rate and stands still at
// time scale 0. A new target is jumped to, not swept to.
//
// Where no frame is drawn (Engine::presents is false) the camera stays where
// it is: nothing else reads its pose. Snap still moves it.
#include <glm/glm.hpp>

#include "platform/engine/Ref.h"
#include "platform/engine/Registered.h"

namespace cs {

class GameObject;

class FollowCamera : public Registered<FollowCamera> {
 public:
  float distance = 6.0f;      // metres behind
  float height = 2.5f;        // metres above
  float lookAtHeight = 1.0f;  // metres above the target's origin
  // Metres ahead of the target, along its heading, that the camera looks
  // at: into a bend rather than at the car's roof.
  float lookAhead = 0.0f;
  float damping = 5.0f;  // 1/s; 0 or less follows rigidly
  // Of several active cameras the renderer draws from the one with the
  // highest depth (the first made, on a tie): a cut-scene's shots sit above
  // the menu camera. Without a target the camera stays where it is put.
  int depth = 0;

  // Only a drawn frame looks through the camera: where nothing is drawn the
  // LateUpdate pass leaves it out (Snap still moves it).
  FollowCamera() { SkipHook(kLateUpdateHook, HookSkip::UnlessPresenting); }

  GameObject* target() const { return target_.Get(); }
  // Follows `car` from the next LateUpdate on, starting at the wanted point.
  void SetTarget(GameObject* car);
  // Jumps to the wanted point now (after a respawn).
  void Snap();

  // Where the camera wants to be and what it looks at, world metres.
  glm::vec3 WantedPosition() const;
  glm::vec3 LookAtPoint() const;

  void LateUpdate() override;

 private:
  Ref<GameObject> target_;
  bool snap_ = true;
  glm::vec3 heading_{0.0f, 0.0f, 1.0f};  // last usable ground-plane forward
};

}  // namespace cs
