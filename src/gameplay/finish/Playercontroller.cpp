/*
 * Reacts when a car whose body is tagged as the player enters the finish trigger: the level is
 * marked complete at once, the freeze follows through a delayed call.
 */
#include "gameplay/finish/Playercontroller.h"

#include "gameplay/GameManager.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace curbside {

void Playercontroller::OnTriggerEnter(cs::Collider& other) {
  if (!vehicleBody || !vehicleBody->CompareTag("Player")) return;
  if (!other.gameObject().CompareTag("FinalDestination")) return;
  if (GameManager::instance(engine())) GameManager::instance(engine())->isGameComplete = true;
  Invoke("GameWinDelay", 1.5f, [this] { GameWinDelay(); });
  // Switched off so the finish does not trigger again.
  other.gameObject().SetActive(false);
}

void Playercontroller::GameWinDelay() {
  if (auto* body = GetComponent<cs::Rigidbody>()) body->SetKinematic(true);
}

}  // namespace curbside
