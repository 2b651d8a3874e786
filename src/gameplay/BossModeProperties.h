#pragma once
// Marks a track piece as a boss section and gives its time budget.
#include "gameplay/GameManager.h"
#include "platform/engine/Component.h"

namespace curbside {

class BossModeProperties : public cs::Component {
 public:
  GameManager::BossMode mode = GameManager::BossMode::Bridges;
  // The section's time budget, seconds.
  float timeToCross = 10.0f;

  void SetBossModeProperties();
};

}  // namespace curbside
