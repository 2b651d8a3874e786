/*
 * Entering the trigger subscribes this piece to the manager's event and then calls
 * CallNextTrackEvent; the handler passes `nextPoint` and its own object to SetTrack.
 */
#include "gameplay/SpawnNextTrackEvent.h"

#include "gameplay/GameManager.h"
#include "platform/physics/Collider.h"

namespace curbside {

void SpawnNextTrackEvent::OnTriggerEnter(cs::Collider& other) {
  if (!other.gameObject().CompareTag("Player") || collided || !GameManager::instance) return;
  GameManager::instance->spawnNextTrack.Add(this, &SpawnNextTrackEvent::Instance_spawnNextTrack);
  GameManager::instance->CallNextTrackEvent();
}

void SpawnNextTrackEvent::Instance_spawnNextTrack() {
  if (GameManager::instance) GameManager::instance->SetTrack(nextPoint.Get(), &gameObject());
  // Unsubscribing here keeps this piece from answering when a later piece fires.
  if (GameManager::instance)
    GameManager::instance->spawnNextTrack.Remove(this,
                                                 &SpawnNextTrackEvent::Instance_spawnNextTrack);
}

}  // namespace curbside
