#include "frontend/QuitUIController.h"

#include "audio/SoundController.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"

namespace curbside {

void QuitUIController::Start() {
  soundController = FindObjectOfType<SoundController>();
}

void QuitUIController::YesPressed() {
  if (soundController) soundController->ButtonSoundPlay();
  application().Quit();
}

void QuitUIController::NoPressed() {
  if (soundController) soundController->ButtonSoundPlay();
  // Assets are owned by their scene objects here: nothing is left unused.
  cs::Log::Info("quit declined: no unused assets to release");
}

}  // namespace curbside
