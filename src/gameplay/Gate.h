#pragma once
// A gate across the course: a trigger volume in front of it whose leaves
// swing open when the car's body ("Player") arrives and close again once it
// has left the volume. Each leaf is a rotation tween between its closed
// (`from`) and open (`to`) angles; their timing belongs to the tweens.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace cs {
class TweenRotation;
}

namespace curbside {

class Gate : public cs::Component {
 public:
  // The leaves, in the order they are played.
  std::vector<cs::Ref<cs::TweenRotation>> gate;

  void OnTriggerEnter(cs::Collider& other) override;
  void OnTriggerExit(cs::Collider& other) override;

 private:
  void Swing(bool open);
};

}  // namespace curbside
