#include "hud/Speedometer.h"

#include <cmath>
#include <string>

#include "gameplay/GameManager.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/VehicleController.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace curbside {

void Speedometer::LateUpdate() {
  GameManager* gm = GameManager::instance.Get();
  cs::GameObject* car = gm ? gm->Car() : nullptr;
  auto* vehicle = car ? car->GetComponent<cs::VehicleController>() : nullptr;
  const float kmh = vehicle ? std::fabs(vehicle->currentSpeed()) : 0.0f;
  if (speedText) speedText->text = std::to_string(static_cast<int>(std::lround(kmh)));
  if (speedBar && vehicle && vehicle->settings.topSpeed > 0.0f)
    speedBar->SetFillAmount(kmh / vehicle->settings.topSpeed);
}

}  // namespace curbside
