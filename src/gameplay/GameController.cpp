/*
 * Publishes the first roster to wake in the engine's slot, then switches on the stored level and
 * remembers its Level component.
 */
#include "gameplay/GameController.h"

#include "core/PrefKeys.h"
#include "gameplay/GameManager.h"
#include "gameplay/Level.h"
#include "platform/engine/InstanceSlot.h"
#include "platform/engine/Log.h"
#include "platform/storage/PlayerPrefs.h"

namespace curbside {

cs::Ref<GameController>& GameController::Instance(cs::Engine& engine) {
  return cs::InstanceSlot<GameController>::Of(engine);
}

void GameController::Awake() {
  if (!Instance(engine())) Instance(engine()) = this;
}

void GameController::OnDestroy() {
  // Only the roster that holds the slot empties it, so destroying a duplicate leaves the live one
  // published.
  if (Instance(engine()).Get() == this) Instance(engine()).Reset();
}

void GameController::FetchLevelData() {
  const int stored = prefs().GetInt(prefkeys::kSelectedLevel, 1);
  const int count = static_cast<int>(levels.size());
  levelNo = GameManager::LevelToPlay(prefs(), count);
  if (count == 0) return;
  if (levelNo != stored)
    cs::Log::Warning("level number {} is outside the {} levels; using level {}", stored, count,
                     levelNo);
  // Level numbers start at 1 and the list at 0; the early return above keeps an empty list from
  // being indexed.
  if (cs::GameObject* level = levels[levelNo - 1].Get()) {
    level->SetActive(true);
    currentLevel = level->GetComponent<Level>();
  }
}

void GameController::CarToEnable() {
  carIndex = prefs().GetInt(prefkeys::kSelectedVehicle, 1);
}

}  // namespace curbside
