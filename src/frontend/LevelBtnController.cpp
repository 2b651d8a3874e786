/*
 * Draws one level button; the number is written once in Awake, so levelNoToDisplay must be set
 * before that, while the locked and selected looks change independently on request.
 */
#include "frontend/LevelBtnController.h"

#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace curbside {

void LevelBtnController::Awake() {
  if (levelNoText) levelNoText->text = "LEVEL " + std::to_string(levelNoToDisplay);
}

void LevelBtnController::SetLocked(bool locked) {
  if (lockImage) lockImage->SetActive(locked);
  if (auto* button = GetComponent<cs::Button>()) button->interactable = !locked;
}

void LevelBtnController::SetSelected(bool selected) {
  if (selectedImage) selectedImage->SetEnabled(selected);
}

}  // namespace curbside
