/*
 * Hands the section's kind and time budget to the GameManager, if one exists.
 */
#include "gameplay/BossModeProperties.h"

namespace curbside {

void BossModeProperties::SetBossModeProperties() {
  if (GameManager::instance) GameManager::instance->SetBossMode(mode, timeToCross);
}

}  // namespace curbside
