#pragma once
// Times the player's drifts through a level: the seconds the car slides,
// its travel more than `minimumSlip` degrees off the way it faces at
// `minimumKmh` or more, while the level runs. The level-complete panel pays
// its drift bonus from it (`Bonus`), so a level driven without sliding pays
// none. On the game manager's object; measured in the physics steps.
#include "platform/engine/Component.h"

namespace curbside {

class DriftMeter : public cs::Component {
 public:
  float minimumKmh = 25.0f;
  float minimumSlip = 12.0f;  // degrees
  // Bonus points per second of drift, and the most a level pays.
  int pointsPerSecond = 100;
  int maximumBonus = 300;

  float driftSeconds() const { return driftSeconds_; }
  int Bonus() const;

  void FixedUpdate() override;

 private:
  float driftSeconds_ = 0.0f;
};

}  // namespace curbside
