#pragma once
// The car's engine hum: keeps a looping source in step with the car's
// VehicleController (on the same object). Its pitch follows the speed, from
// `idlePitch` at a standstill to `fullPitch` at the car's top speed (either
// way of travel); `soundOn` switches it off (stopped) and on again; it holds
// still (paused) while the time scale is 0, the game's pause, and goes on
// where it was after.
//
// Updated in the frame's Update pass; the car builder adds it right after
// the controller, so it runs where the controller's own update ran. Does
// nothing while it has no source, or while the controller is missing or
// switched off. Lifetime: a component of the car's root.
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace cs {
class AudioSource;
class VehicleController;
}  // namespace cs

namespace curbside {

class CarEngineSound : public cs::Component {
 public:
  // The looping hum; set where the car's sounds are made.
  cs::Ref<cs::AudioSource> source;
  bool soundOn = true;
  float idlePitch = 0.6f;  // pitch at a standstill
  float fullPitch = 2.0f;  // pitch at top speed

  void Update() override;

 private:
  // The controller found last; looked up again once it goes.
  cs::Ref<cs::VehicleController> vehicle_;
};

}  // namespace curbside
