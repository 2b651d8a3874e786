#pragma once
// A simpler finish handler a car can carry: at the finish it only stops the
// clock (no stars, cash or unlock) and freezes the car 1.5 s later. Kept in
// a folder of its own because its name differs from PlayerController's only
// by case, which case-insensitive file systems cannot hold side by side.
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace curbside {

class Playercontroller : public cs::Component {
 public:
  // The car body whose label identifies the player.
  cs::Ref<cs::GameObject> vehicleBody;

  void OnTriggerEnter(cs::Collider& other) override;
  void GameWinDelay();
};

}  // namespace curbside
