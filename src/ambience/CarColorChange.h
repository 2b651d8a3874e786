#pragma once
// A showcase car: when it starts it takes a paint from `CarColorList`
// (uniformly, from the engine's ambient random stream) on `bodyMesh`, and
// `DisableTime` seconds of game time later it disables its spin tweens,
// which stops the car where it stands. An empty list leaves the paint as it
// is (logged).
//
// Lifetime: a component of its scene; the scheduled stop ends with it.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/mesh/Material.h"

namespace cs {
class MeshRenderer;
class TweenRotation;
}  // namespace cs

namespace curbside {

class CarColorChange : public cs::Component {
 public:
  std::vector<cs::Material> CarColorList;
  cs::Ref<cs::MeshRenderer> bodyMesh;
  std::vector<cs::Ref<cs::TweenRotation>> tweenRotaionList;
  float DisableTime = 3.0f;  // seconds of game time

  void Start() override;
  void ApplyRandomCarColor();
  void FinishedPoint();
};

}  // namespace curbside
