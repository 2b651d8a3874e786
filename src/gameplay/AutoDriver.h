#pragma once
// The built-in driver behind --autoplay: follows the level's route with the
// car's controls once the countdown has ended, holding the accelerator of
// the game manager's CarControls while it gives power (so fuel drains as for
// a player), then deals with the end screen through the level's HUD
// (LevelHud): quits the run or presses Next, as the run asked.
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <glm/glm.hpp>

namespace cs {
class VehicleController;
}

namespace curbside {

class DriveRoute;
class Level;

class AutoDriver : public cs::Component {
 public:
  // After the level ends: quit the application (a one-level run) or press
  // the end screen's Next button (a run through the levels).
  bool quitWhenLevelEnds = true;
  // When set and true at the level-complete panel, the driver presses Home
  // instead of Next: the menu autoplay wants the car screen first.
  std::function<bool()> menuBeforeNext;
  // Metres: a waypoint counts as reached within this distance.
  float reachRadius = 5.0f;
  // Seconds (real, while no full-screen ad covers the game) after the end
  // panel opens before the driver acts.
  float endScreenDelay = 3.0f;
  // --autoplay crash: first drive into the level's first hurdle (a level
  // without one runs its tank dry at the start), take the respawn video when
  // it is offered, then finish the level.
  bool crashFirst = false;
  // Metres: within this distance of the first hurdle the driver heads at it.
  float chargeDistance = 35.0f;
  // Real seconds between two presses of the respawn button.
  float respawnPressInterval = 1.0f;
  // Real seconds after which the driver presses RESUME on a pause panel it
  // finds up (the window lost the focus).
  float resumeDelay = 2.0f;

  // Before the frame's physics steps, so they use what it sets.
  void EarlyUpdate() override;

  int waypointIndex() const { return index_; }

 private:
  void Drive(cs::VehicleController& vehicle, const DriveRoute& route);
  void Release(cs::VehicleController* vehicle);
  void HandleEnd();
  // Heads straight at `target` (the crash run's hurdle).
  void Charge(cs::VehicleController& vehicle, glm::vec3 target);
  void PressRespawn();
  cs::GameObject* FirstHurdle() const;
  int NearestWaypoint(const DriveRoute& route, glm::vec3 position) const;
  // The car's controller and the level's route, looked up again only when
  // the car or the level changes (not every frame).
  cs::VehicleController* VehicleOf(cs::GameObject* car);
  const DriveRoute* RouteOf(Level* level);

  int index_ = 0;
  double endSince_ = -1.0;   // real time the end panel came up; -1 before
  double endCovered_ = 0.0;  // real seconds a full-screen ad covered it since
  bool acted_ = false;
  bool crashed_ = false;  // the crash run's failure has happened
  bool wasOver_ = false;
  double lastRespawnPress_ = -1.0e9;
  double pausedSince_ = -1.0;  // real time the pause panel came up; -1: not up
  cs::Ref<cs::GameObject> car_;
  cs::Ref<cs::VehicleController> vehicle_;
  cs::Ref<Level> level_;
  cs::Ref<DriveRoute> route_;
};

}  // namespace curbside
