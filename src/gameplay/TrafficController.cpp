/*
 * Keeps one flag up to date from trigger callbacks, setting and clearing it only for colliders
 * tagged Player.
 */
#include "gameplay/TrafficController.h"

#include "platform/physics/Collider.h"

namespace curbside {

void TrafficController::OnTriggerEnter(cs::Collider& other) {
  if (other.gameObject().CompareTag("Player")) playerInside_ = true;
}

void TrafficController::OnTriggerExit(cs::Collider& other) {
  if (other.gameObject().CompareTag("Player")) playerInside_ = false;
}

}  // namespace curbside
