#pragma once
// The steering chooser: a pop-up whose two buttons store "tilt" or "buttons"
// and close it. Not the engine's cs::VehicleTuning (a car's physics
// figures). Lifetime: an object of its scene.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace curbside {

class SoundController;

class VehicleSettings : public cs::Component {
 public:
  cs::Ref<SoundController> soundController;

  void Start() override;
  // "tilt" stores tilting; any other text the on-screen buttons. Then the
  // chooser hides its own object.
  void ControlSelection(const std::string& val);
};

}  // namespace curbside
