#include "gameplay/GameController.h"

#include <algorithm>

#include "core/PrefKeys.h"
#include "gameplay/Level.h"
#include "platform/engine/Log.h"
#include "platform/storage/PlayerPrefs.h"

namespace curbside {

cs::Ref<GameController> GameController::Instance;

void GameController::Awake() {
  if (!Instance) Instance = this;
}

void GameController::OnDestroy() {
  if (Instance.Get() == this) Instance.Reset();
}

void GameController::FetchLevelData() {
  levelNo = cs::PlayerPrefs::GetInt(prefkeys::kSelectedLevel, 1);
  const int count = static_cast<int>(levels.size());
  if (count == 0) return;
  if (levelNo < 1 || levelNo > count) {
    const int clamped = std::clamp(levelNo, 1, count);
    cs::Log::Warning("level number {} is outside the {} levels; using level {}", levelNo, count,
                     clamped);
    levelNo = clamped;
  }
  if (cs::GameObject* level = levels[levelNo - 1].Get()) {
    level->SetActive(true);
    currentLevel = level->GetComponent<Level>();
  }
}

void GameController::CarToEnable() {
  carIndex = cs::PlayerPrefs::GetInt(prefkeys::kSelectedVehicle, 1);
}

}  // namespace curbside
