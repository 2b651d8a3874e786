#pragma once
// Turns its object slowly about the vertical axis, as a showroom turntable
// does: `degreesPerSecond` of real time, so it keeps turning while the game
// is paused or a pop-up is up.
#include "platform/engine/Component.h"

namespace curbside {

class Turntable : public cs::Component {
 public:
  float degreesPerSecond = 24.0f;

  void Start() override;
  void Update() override;

 private:
  float angle_ = 0.0f;  // degrees about +Y
};

}  // namespace curbside
