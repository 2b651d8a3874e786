/*
 * Passes the end of a dance state on to the figure's DanceController, whose new pick sets the
 * animator's bools again.
 */
#include "ambience/StateBehaviour.h"

#include "ambience/DanceController.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Log.h"

namespace curbside {

void StateBehaviour::OnStateUpdate(cs::Animator& /*animator*/, const std::string& /*state*/) {}

void StateBehaviour::OnStateExit(cs::Animator& animator, const std::string& state) {
  // The dancer is found through the animator passed in, because one shared hook serves many
  // figures.
  if (auto* dancer = animator.GetComponent<DanceController>())
    dancer->StopCurrentAnimation();
  else
    cs::Log::Warning("dance state {} left on {}, which has no DanceController", state,
                     animator.gameObject().name);
}

}  // namespace curbside
