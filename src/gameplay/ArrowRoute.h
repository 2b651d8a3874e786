#pragma once
// A course's guide-arrow route: its "GreenPointer" points in driving order,
// and the road's middle line the arrow aims along between them. Sits on the
// level object, so the route of the course being played is the active one;
// the car's ArrowPointer takes it at start.
#include <vector>

#include "gameplay/RoadLine.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace curbside {

class ArrowRoute : public cs::Component {
 public:
  std::vector<cs::Ref<cs::GameObject>> points;
  RoadLine road;
};

}  // namespace curbside
