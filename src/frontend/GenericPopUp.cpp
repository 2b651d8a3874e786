/*
 * Fills in a pop-up's texts and handles its two closing buttons, using the scene objects that
 * Start looked up for the click sound and the car panel.
 */
#include "frontend/GenericPopUp.h"

#include "audio/SoundController.h"
#include "frontend/VehicleSelection.h"
#include "platform/engine/Time.h"
#include "platform/ui/Text.h"

namespace curbside {

void GenericPopUp::Start() {
  vehicleSelection = FindObjectOfType<VehicleSelection>();
  soundController = FindObjectOfType<SoundController>();
}

void GenericPopUp::ButtonCue() {
  if (soundController) soundController->ButtonSoundPlay();
}

void GenericPopUp::InitPopUp(const std::string& setTitle, const std::string& setMsg,
                             const std::string& setBtnText) {
  if (title) title->text = setTitle;
  if (msg) msg->text = setMsg;
  if (btnText) btnText->text = setBtnText;
}

void GenericPopUp::ButtonCLicked() {
  ButtonCue();
  // A back button hidden through its parent does not count as visible here, so the main button
  // then closes the pop-up.
  if (backBtn && backBtn->activeInHierarchy()) return;
  Destroy(&gameObject());
  time().SetTimeScale(1.0f);
  if (vehicleSelection && vehicleSelection->carsPanel) vehicleSelection->carsPanel->SetActive(true);
}

void GenericPopUp::BackButtonCLicked() {
  ButtonCue();
  Destroy(&gameObject());
  time().SetTimeScale(1.0f);
}

}  // namespace curbside
