/*
 * Makes a canvas with a full-screen, fully transparent image and returns the fader component that
 * holds it.
 */
#include "scenes/FaderBuilder.h"

#include "frontend/ScreenFaderSB.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "scenes/UiFactory.h"

namespace curbside {

ScreenFaderSB* FaderBuilder::Build(cs::Scene& scene) {
  cs::GameObject* canvas = UiFactory::Canvas(scene, "FaderCanvas", kSortOrder);
  cs::GameObject* cover = UiFactory::Cover(*canvas, "FaderImage", {0, 0, 0, 0});
  auto* image = cover->GetComponent<cs::Image>();
  // The cover spans the screen even when transparent, so as a target it would block presses below.
  image->raycastTarget = false;
  auto* fader = canvas->AddComponent<ScreenFaderSB>();
  fader->FaderImage = image;
  return fader;
}

}  // namespace curbside
