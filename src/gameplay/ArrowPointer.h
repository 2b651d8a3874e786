#pragma once
// The guide arrow, a component on the car: every frame it turns the arrow
// model (the scene object labelled "Arrow") about the vertical so that its
// forward axis points along the road to the current route target: at the
// point `lookAhead` metres down the course's road line (RoadLine) from the
// car, or at the target itself once that is nearer along the road (or when
// the course has no road line). A car off the road is so shown the way back
// onto it, ahead, not across the fields. The model's first child (its look,
// a flat arrow) is turned about the arrow's length so that its face looks
// at the main camera as squarely as it can, its head raised by `lift` while
// it points away from the camera (lowered pointing back at it, level across
// the view): the arrow reads from any side and never shows its edge. When the car meets a route
// point (a trigger labelled "GreenPointer") the point is removed and the arrow moves on to the next
// target; at the last target it stays, and once that point is gone the arrow keeps pointing where
// it last pointed. Where no frame is drawn (Engine::presents is false) the arrow is not turned; its
// targets still move on.
#include <vector>

#include <glm/vec3.hpp>

#include "gameplay/RoadLine.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace curbside {

class ArrowPointer : public cs::Component {
 public:
  // The route's targets in driving order. Left empty, it is taken at start
  // from the active course's ArrowRoute.
  std::vector<cs::Ref<cs::GameObject>> ArrowtargetList;
  // Index of the current target.
  int localCounter = 0;
  // The arrow model; found at start.
  cs::Ref<cs::GameObject> arrowPointer;
  // The road's middle line; left empty, it is taken at start from the
  // active course's ArrowRoute (the endless track has none).
  RoadLine road;
  // Metres down the road line the arrow aims ahead of the car.
  float lookAhead = 14.0f;
  // Degrees the look's head is raised above the level pointing away from
  // the camera.
  float lift = 25.0f;
  // The camera the look faces: the scene object labelled "MainCamera",
  // found at start (none: the look keeps its own turn).
  cs::Ref<cs::GameObject> viewer;

  // The world point the arrow aims at now, on the arrow's own height; the
  // current target's position while there is no road line. Follows the
  // car's progress along the road.
  glm::vec3 Aim();

  // The turn is only seen: where nothing is drawn the Update pass leaves the
  // pointer out (its targets still move on in OnTriggerEnter).
  ArrowPointer() { SkipHook(kUpdateHook, HookSkip::UnlessPresenting); }
  void Start() override;
  void Update() override;
  void OnTriggerEnter(cs::Collider& other) override;

 private:
  // Metres along the road line: the car's place found last, and the
  // current target's (for `targetOf_`, -1 before it is found).
  // Turns the look (arrowPointer's first child) to face `viewer`.
  void FaceViewer();

  float along_ = -1.0f;
  float targetAlong_ = -1.0f;
  int targetOf_ = -1;
};

}  // namespace curbside
