#pragma once
// One level's description, on its level object: where the car starts, where
// the level ends (the progress bar measures the way there), the time budget
// and the cash prize.
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace curbside {

class Level : public cs::Component {
 public:
  // Start marker: its local position and local Euler angles go to the car.
  cs::Ref<cs::GameObject> vehiclePos;
  // End marker; the progress target.
  cs::Ref<cs::GameObject> endingPos;
  // Time budget, seconds; the clock starts here.
  float time = 100.0f;
  // Cash credited when the level is completed.
  int coinReward = 3000;
};

}  // namespace curbside
