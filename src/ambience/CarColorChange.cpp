/*
 * Paints the car once at the start and schedules a single later call that switches its tweens off.
 */
#include "ambience/CarColorChange.h"

#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/mesh/MeshRenderer.h"
#include "platform/ui/TweenRotation.h"

namespace curbside {

void CarColorChange::Start() {
  ApplyRandomCarColor();
  Invoke("FinishedPoint", DisableTime, [this] { FinishedPoint(); });
}

void CarColorChange::ApplyRandomCarColor() {
  if (CarColorList.empty() || !bodyMesh) {
    cs::Log::Warning("showcase car {}: no paints or no body, so its paint stays",
                     gameObject().name);
    return;
  }
  const int n = static_cast<int>(CarColorList.size());
  // The upper bound is exclusive: four paints give indices 0 to 3, and the return above rules out
  // an empty range.
  bodyMesh->material = CarColorList[ambientRandom().Range(0, n)];
}

void CarColorChange::FinishedPoint() {
  for (auto& tween : tweenRotaionList)
    if (tween) tween->SetEnabled(false);
}

}  // namespace curbside
