#pragma once
// A small map of the course in a corner of the HUD: the driver's route as a
// line of dots, the end as a larger dot and the car as a bright one that
// moves as it drives, north (+Z, the way most courses start) up. Read from
// the active level's DriveRoute the first frame one is there; hidden in the
// endless mode, whose track has no end to show. In a taxi mission a
// yellow dot marks where the job goes next. Where no frame is drawn
// (Engine::presents is false) the car dot stays where it is.
#include <vector>

#include <glm/vec2.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace cs {
class Image;
class RectTransform;
}  // namespace cs

namespace curbside {

class RouteMap : public cs::Component {
 public:
  std::vector<cs::Ref<cs::Image>> dots;  // spread evenly along the route
  cs::Ref<cs::Image> endDot;
  // A taxi mission's current target (the customer, then the destination);
  // hidden in the level mode and once the job is done.
  cs::Ref<cs::Image> targetDot;
  cs::Ref<cs::Image> carDot;
  // Shows the car's heading: kept `noseReach` reference pixels from the car
  // dot's centre, the way the car faces.
  cs::Ref<cs::Image> carNose;
  float noseReach = 9.0f;
  glm::vec2 size{170.0f};  // reference pixels of the map's square
  float padding = 12.0f;   // reference pixels kept clear at the edges

  // Where a world point (x, z) lies on the map, from its centre; valid once
  // the route is read.
  glm::vec2 ToMap(glm::vec2 world) const;
  bool ready() const { return ready_; }

  // The map is only seen: where nothing is drawn the LateUpdate pass leaves
  // it out, and the route is read at the first drawn frame.
  RouteMap() { SkipHook(kLateUpdateHook, HookSkip::UnlessPresenting); }
  void LateUpdate() override;

 private:
  bool Read();

  bool ready_ = false;
  // The car dot's layout, moved every frame: looked up while `carDot` stays.
  cs::Ref<cs::Image> carDotSeen_;
  cs::Ref<cs::RectTransform> carDotLayout_;
  glm::vec2 centre_{0.0f};
  float scale_ = 1.0f;  // reference pixels a metre
};

}  // namespace curbside
