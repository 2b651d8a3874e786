#pragma once
// A car of a rush-hour job's traffic: drives a line of world points (the
// oncoming lane of the route) at a steady speed once the countdown has
// ended, from its far end towards the taxi, turns at each end and comes
// back, facing the way it goes. It has no collider: the mission job tests
// its footprint against the taxi's and counts a contact. Moves in game time,
// so it stands still while the game is paused.
//
// Lifetime: an object of the mission course.
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"

namespace curbside {

class MissionTraffic : public cs::Component {
 public:
  std::vector<glm::vec3> path;      // world metres, at least two points
  float speed = 8.0f;               // metres a second
  glm::vec2 halfSize{1.0f, 2.25f};  // footprint, metres (across, along)

  void Start() override;
  void Update() override;

  // Metres driven along `path` from its first point (0..length).
  float along() const { return along_; }
  float Length() const;

 private:
  void Place();
  float along_ = 0.0f;
  bool back_ = false;  // driving from the last point towards the first
};

}  // namespace curbside
