#pragma once
// The ad manager's prompts: the DialogBox template (a shade over the screen
// with a card: heading, body, picture, footer, Yes and No) and the canvas
// the manager places its copies under, a child of the manager's own object
// so that it lives and dies with the manager. Laid out for a dialog with a
// picture; without one DialogBox centres the texts and moves the buttons.
#include "platform/engine/Prefab.h"

namespace curbside {

class AdsManager;

class DialogBoxTemplate {
 public:
  static constexpr const char* kName = "DialogBox";
  // Above the menus and the HUD, below the ad network's own cards.
  static constexpr int kCanvasSortOrder = 900;
  static cs::Prefab Prefab();
  // Gives `ads` the template and its canvas.
  static void AttachTo(AdsManager& ads);
};

}  // namespace curbside
