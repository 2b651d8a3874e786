/*
 * Hooks this trigger to the GameManager's spawnNextTrack only while it is being used: entry adds
 * the handler, and the handler removes it after SetTrack.
 */
#include "gameplay/SpawnNextTrackEvent.h"

#include "gameplay/GameManager.h"
#include "platform/physics/Collider.h"

namespace curbside {

void SpawnNextTrackEvent::OnTriggerEnter(cs::Collider& other) {
  if (!other.gameObject().CompareTag("Player") || collided || !GameManager::instance(engine()))
    return;
  GameManager::instance(engine())->spawnNextTrack.Add(
      this, &SpawnNextTrackEvent::Instance_spawnNextTrack);
  // The handler is added first so that it is already registered when the manager runs.
  GameManager::instance(engine())->CallNextTrackEvent();
}

void SpawnNextTrackEvent::Instance_spawnNextTrack() {
  if (GameManager::instance(engine()))
    GameManager::instance(engine())->SetTrack(nextPoint.Get(), &gameObject());
  if (GameManager::instance(engine()))
    GameManager::instance(engine())->spawnNextTrack.Remove(
        this, &SpawnNextTrackEvent::Instance_spawnNextTrack);
}

}  // namespace curbside
