/*
 * Turns a press in the steering chooser into a stored setting: it plays the cue, saves the choice
 * and then hides the chooser.
 */
#include "frontend/VehicleSettings.h"

#include "audio/SoundController.h"
#include "core/Constants.h"
#include "core/PrefKeys.h"

namespace curbside {

void VehicleSettings::Start() {
  soundController = FindObjectOfType<SoundController>();
}

void VehicleSettings::ControlSelection(const std::string& val) {
  if (soundController) soundController->ButtonSoundPlay();
  // Storing one of the two constants rather than `val` itself keeps unknown text out of the
  // preferences.
  Constants::SetVehicleControl(prefs(), val == prefkeys::kVehicleControlTilt
                                            ? prefkeys::kVehicleControlTilt
                                            : prefkeys::kVehicleControlButtons);
  gameObject().SetActive(false);
}

}  // namespace curbside
