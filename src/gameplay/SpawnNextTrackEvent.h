#pragma once
// The trigger of an endless track piece: when the car's body reaches it, the
// next piece is placed at `nextPoint`. Sits on an object of its own inside
// the piece, since that object is switched off when it fires.
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace curbside {

class SpawnNextTrackEvent : public cs::Component {
 public:
  // While set, the trigger ignores the car.
  bool collided = false;
  // Where the next piece goes (world position).
  cs::Ref<cs::GameObject> nextPoint;
  // The piece's checkpoint: the progress target once the piece is placed.
  cs::Ref<cs::GameObject> checkPoint;

  void OnTriggerEnter(cs::Collider& other) override;
  void Instance_spawnNextTrack();
  void ResetCollision() { collided = false; }
};

}  // namespace curbside
