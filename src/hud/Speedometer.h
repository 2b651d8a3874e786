#pragma once
// The HUD's speed read-out: the player's car speed in km/h, whole numbers,
// and a bar that fills towards the car's top speed. Where no frame is drawn
// (Engine::presents is false) it is not kept up.
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace cs {
class GameObject;
class Image;
class Text;
class VehicleController;
}  // namespace cs

namespace curbside {

class Speedometer : public cs::Component {
 public:
  cs::Ref<cs::Text> speedText;
  cs::Ref<cs::Image> speedBar;  // horizontal fill, 0..1 of the top speed

  // The read-out is only seen: where nothing is drawn the pass leaves it out.
  Speedometer() { SkipHook(kLateUpdateHook, HookSkip::UnlessPresenting); }
  void LateUpdate() override;

 private:
  cs::Ref<cs::GameObject> car_;
  cs::Ref<cs::VehicleController> vehicle_;
  int shownKmh_ = -1;  // what shownIn_ shows
  cs::Ref<cs::Text> shownIn_;
};

}  // namespace curbside
