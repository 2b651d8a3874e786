/*
 * Replays up to two button presses in Start, the mode button before the level tile, each skipped
 * when its 1-based number is out of range or its reference is empty.
 */
#include "frontend/MissionReturn.h"

#include "frontend/LevelSelection.h"
#include "platform/ui/Button.h"

namespace curbside {

void MissionReturn::Start() {
  if (mode >= 1 && mode <= static_cast<int>(modeButtons.size()) && modeButtons[mode - 1])
    modeButtons[mode - 1]->Press();
  if (levelScreen && level >= 1 && level <= levelScreen->GetTotalUnlockLevels() &&
      level <= static_cast<int>(levelScreen->levelList.size()) && levelScreen->levelList[level - 1])
    if (auto* tile = levelScreen->levelList[level - 1]->GetComponent<cs::Button>()) tile->Press();
  Destroy(this);
}

}  // namespace curbside
