#pragma once
// The guide arrow, a component on the car: every frame it turns the arrow
// model (the scene object labelled "Arrow") so that its forward axis points
// at the current route target. When the car meets a route point (a trigger
// labelled "GreenPointer") the point is removed and the arrow moves on to the
// next target; at the last target it stays, and once that point is gone the
// arrow keeps pointing where it last pointed. Where no frame is drawn
// (Engine::presents is false) the arrow is not turned; its targets still
// move on.
#include <vector>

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

  // The turn is only seen: where nothing is drawn the Update pass leaves the
  // pointer out (its targets still move on in OnTriggerEnter).
  ArrowPointer() { SkipHook(kUpdateHook, HookSkip::UnlessPresenting); }
  void Start() override;
  void Update() override;
  void OnTriggerEnter(cs::Collider& other) override;
};

}  // namespace curbside
