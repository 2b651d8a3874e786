/*
 * Hands a boss piece's mode and time budget to the game manager.
 */
#include "gameplay/BossModeProperties.h"

namespace curbside {

void BossModeProperties::SetBossModeProperties() {
  if (GameManager::instance(engine()))
    GameManager::instance(engine())->SetBossMode(mode, timeToCross);
}

}  // namespace curbside
