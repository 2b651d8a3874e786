/*
 * Both trigger callbacks react only to the "Player" tag and go through Swing, which plays every
 * leaf forward or in reverse.
 */
#include "gameplay/Gate.h"

#include "platform/physics/Collider.h"
#include "platform/ui/TweenRotation.h"

namespace curbside {

void Gate::OnTriggerEnter(cs::Collider& other) {
  if (other.gameObject().CompareTag("Player")) Swing(true);
}

void Gate::OnTriggerExit(cs::Collider& other) {
  if (other.gameObject().CompareTag("Player")) Swing(false);
}

void Gate::Swing(bool open) {
  for (auto& leaf : gate) {
    // An unset leaf is skipped, so the others still swing.
    if (!leaf) continue;
    leaf->SetEnabled(true);
    if (open)
      leaf->PlayForward();
    else
      leaf->PlayReverse();
  }
}

}  // namespace curbside
