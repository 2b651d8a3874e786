#pragma once
// The built-in driver of the endless track (--autoplay with the endless
// mode). Each time the game manager places a piece, the piece's driving line
// (PieceRoute) joins the end of the driver's line in world metres; the driver
// follows that line with a pure-pursuit steer, holds the speed each point
// asks for (slowing early for slower points ahead), and holds the
// accelerator of the game manager's CarControls while it gives power, so
// fuel drains as for a player. Points behind
// the car are dropped, so the line holds only the piece under the car and
// the one ahead. The end screen is AutoDriver's business.
#include <cstddef>
#include <deque>

#include <glm/glm.hpp>

#include "gameplay/DriveRoute.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace cs {
class VehicleController;
}

namespace curbside {

class EndlessDriver : public cs::Component {
 public:
  // Metres: a point this close counts as passed.
  float reachRadius = 3.0f;
  // Metres: the steer aims this far along the line, plus lookAheadPerKmh
  // for every km/h of speed.
  float lookAhead = 6.0f;
  float lookAheadPerKmh = 0.1f;
  // m/s^2 the driver plans to brake with for slower points ahead.
  float plannedDeceleration = 4.0f;

  // Before the frame's physics steps, so they use what it sets.
  void EarlyUpdate() override;

  // The points still ahead, world metres, in driving order.
  const std::deque<DriveWaypoint>& line() const { return line_; }

 private:
  void TakeNewPiece();
  void DropPassedPoints(glm::vec3 pos);
  glm::vec3 Carrot(glm::vec3 pos, float distance) const;
  float TargetSpeed(glm::vec3 pos) const;
  void Steer(cs::VehicleController& vehicle);

  std::deque<DriveWaypoint> line_;
  glm::vec3 behind_{0.0f};  // the last point passed: the line runs from here
  cs::Ref<cs::GameObject> lastPiece_;
  // The car's controller, looked up again only when the car changes.
  cs::Ref<cs::GameObject> car_;
  cs::Ref<cs::VehicleController> vehicle_;
  bool started_ = false;
};

}  // namespace curbside
