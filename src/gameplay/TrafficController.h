#pragma once
// The traffic trigger on a course (parked cars beside a bay, a lane of
// traffic). It notes whether the car's body ("Player") is inside its volume
// and nothing more: it has no effect on play.
#include "platform/engine/Component.h"

namespace curbside {

class TrafficController : public cs::Component {
 public:
  bool playerInside() const { return playerInside_; }

  void OnTriggerEnter(cs::Collider& other) override;
  void OnTriggerExit(cs::Collider& other) override;

 private:
  bool playerInside_ = false;
};

}  // namespace curbside
