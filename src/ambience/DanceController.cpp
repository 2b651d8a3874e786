/*
 * Start and the animator's state exits both lead to one random pick, which is handed to the
 * animator as two opposite bools.
 */
#include "ambience/DanceController.h"

#include "platform/anim/Animator.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

namespace curbside {

void DanceController::Start() {
  anim = GetComponent<cs::Animator>();
  PlayAnimationRandomly();
}

void DanceController::StopCurrentAnimation() {
  PlayAnimationRandomly();
}

void DanceController::PlayAnimationRandomly() {
  // Drawn before the animator check, so a dancer without one still advances the random stream.
  randomValue = ambientRandom().Range(0, 2);
  if (!anim) {
    cs::Log::Warning("dancer {}: no animator, so it stands still", gameObject().name);
    return;
  }
  if (randomValue == 1) {
    anim->SetBool("Rallying", true);
    anim->SetBool("Cheering", false);
  } else {
    anim->SetBool("Cheering", true);
    anim->SetBool("Rallying", false);
  }
}

}  // namespace curbside
