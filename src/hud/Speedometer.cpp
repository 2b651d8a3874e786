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
  if (!presents()) return;  // the read-out is only seen
  GameManager* gm = GameManager::instance(engine()).Get();
  cs::GameObject* car = gm ? gm->Car() : nullptr;
  // Looked up again only when the car changes, not every frame.
  cs::VehicleController* vehicle = vehicle_.Get();
  if (car != car_.Get() || !vehicle || vehicle->IsPendingDestroy()) {
    car_ = car;
    vehicle = car ? car->GetComponent<cs::VehicleController>() : nullptr;
    vehicle_ = vehicle;
  }
  const float kmh = vehicle ? std::fabs(vehicle->currentSpeed()) : 0.0f;
  // The digits change a few times a second; the text is written then.
  const int shown = static_cast<int>(std::lround(kmh));
  if (cs::Text* text = speedText.Get(); text && (shown != shownKmh_ || text != shownIn_.Get())) {
    text->text = std::to_string(shown);
    shownKmh_ = shown;
    shownIn_ = text;
  }
  if (speedBar && vehicle && vehicle->settings.topSpeed > 0.0f)
    speedBar->SetFillAmount(kmh / vehicle->settings.topSpeed);
}

}  // namespace curbside
