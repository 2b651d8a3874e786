#pragma once
// The mission-mode menu's energy bar: shows the stored "Energy" as a
// fraction of `totalEnergy`. Energy is only stored, added to and shown;
// nothing spends it. The stored value has no bounds; the bar shows the
// fraction clamped to 0..1 (an empty or zero maximum shows an empty bar).
//
// Lifetime: an object of its scene.
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace cs {
class Image;
}

namespace curbside {

class EnergySystem : public cs::Component {
 public:
  // Energy units of a full bar.
  float totalEnergy = 10.0f;
  // Last value read from the store (replaced as soon as the bar is enabled).
  float currEnergy = 2.0f;
  cs::Ref<cs::Image> filler;

  void OnEnable() override;
  void Start() override;

  void UpdateUI();
  // Adds `value` (may be negative) to the stored energy and shows it.
  void UpdateEnergy(float value);
};

}  // namespace curbside
