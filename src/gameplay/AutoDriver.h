#pragma once
// The built-in driver behind --autoplay: follows the level's route with the
// car's controls once the countdown has ended, holding the accelerator
// through the HUD (so fuel drains as for a player), then deals with the end
// screen: quits the run or presses Next, as the run asked.
#include "platform/Component.h"
#include "platform/Ref.h"

namespace cs {
class VehicleController;
}

namespace curbside {

class DriveRoute;

class AutoDriver : public cs::Component {
 public:
  // After the level ends: quit the application (a one-level run) or press
  // the end screen's Next button (a run through the levels).
  bool quitWhenLevelEnds = true;
  // Metres: a waypoint counts as reached within this distance.
  float reachRadius = 5.0f;
  // Seconds after the level-complete panel opens before the driver acts.
  float endScreenDelay = 3.0f;

  void Update() override;

  int waypointIndex() const { return index_; }

 private:
  void Drive(cs::VehicleController& vehicle, const DriveRoute& route);
  void Release(cs::VehicleController* vehicle);
  void HandleEnd();

  int index_ = 0;
  double endSince_ = -1.0;
  bool acted_ = false;
};

}  // namespace curbside
