#pragma once
// A spectator that dances: it picks cheering or rallying at random (one
// half each) when it starts and again whenever its animator leaves a dance
// state hooked with StateBehaviour, so it keeps switching in an
// unpredictable order, the same dance again half of the time. The picks
// come from the engine's ambient random stream, so a crowd never changes the
// game's own draws.
//
// Lifetime: a component of the figure's root, beside its Animator (whose
// controller has the bools "Cheering" and "Rallying").
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace cs {
class Animator;
}

namespace curbside {

class DanceController : public cs::Component {
 public:
  cs::Ref<cs::Animator> anim;
  // The last pick: 0 cheering, 1 rallying.
  int randomValue = 0;

  void Start() override;

  void StopCurrentAnimation();
  void PlayAnimationRandomly();
};

}  // namespace curbside
