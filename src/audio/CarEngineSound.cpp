/*
 * Each frame settles whether the hum should be stopped, paused or playing, in that order, and only
 * a playing hum gets a new pitch.
 */
#include "audio/CarEngineSound.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Time.h"
#include "platform/physics/VehicleController.h"

namespace curbside {

void CarEngineSound::Update() {
  cs::AudioSource* hum = source.Get();
  if (!hum) return;
  cs::VehicleController* vehicle = vehicle_.Get();
  if (!vehicle) {
    vehicle = GetComponent<cs::VehicleController>();
    vehicle_ = vehicle;
  }
  if (!vehicle || !vehicle->isActiveAndEnabled()) return;
  if (!soundOn) {
    if (hum->isPlaying() || hum->isPaused()) hum->Stop();
    return;
  }
  const bool paused = time().timeScale() == 0.0f;
  if (paused) {
    if (hum->isPlaying()) hum->Pause();
    return;
  }
  // Resumed before the playing test, so that a paused hum is not taken for a stopped one and
  // started through Play.
  if (hum->isPaused()) hum->UnPause();
  if (!hum->isPlaying()) {
    hum->loop = true;
    hum->Play();
  }
  const float top = vehicle->settings.topSpeed > 0.0f ? vehicle->settings.topSpeed : 1.0f;
  const float t = std::clamp(std::abs(vehicle->currentSpeed()) / top, 0.0f, 1.0f);
  // With the default pitches, half the top speed gives 0.6 + 1.4 * 0.5 = 1.3.
  hum->pitch = idlePitch + (fullPitch - idlePitch) * t;
}

}  // namespace curbside
