/*
 * Draws one level button: Awake writes the caption, OnEnable rereads the stars, and the lock and
 * highlight change only when a caller asks.
 */
#include "frontend/LevelBtnController.h"

#include <algorithm>
#include <string>

#include "core/PrefKeys.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace curbside {

void LevelBtnController::Awake() {
  if (levelNoText) levelNoText->text = "LEVEL " + std::to_string(levelNoToDisplay);
}

void LevelBtnController::OnEnable() {
  if (!starsText) return;
  const int earned = prefs().GetInt(prefkeys::LevelStarsKey(levelNoToDisplay), 0);
  starsText->text = StarsText(earned, prefkeys::kMostLevelStars);
}

std::string LevelBtnController::StarsText(int earned, int most) {
  // The inner max keeps the clamp range valid for a negative most, which yields an empty text; 7
  // earned of 5 gives five filled stars.
  earned = std::clamp(earned, 0, std::max(most, 0));
  std::string out;
  for (int i = 0; i < most; ++i) out += i < earned ? "\u2605" : "\u2606";
  return out;
}

void LevelBtnController::SetLocked(bool locked) {
  if (lockImage) lockImage->SetActive(locked);
  if (auto* button = GetComponent<cs::Button>()) button->interactable = !locked;
}

void LevelBtnController::SetSelected(bool selected) {
  if (selectedImage) selectedImage->SetEnabled(selected);
}

}  // namespace curbside
