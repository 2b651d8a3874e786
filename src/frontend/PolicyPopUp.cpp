#include "frontend/PolicyPopUp.h"

#include "core/PrefKeys.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefab.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Canvas.h"

namespace curbside {

int PolicyPopUp::PopUpEnablingCounter = 0;

void PolicyPopUp::OnEnable() {
  if (cs::PlayerPrefs::GetFloat(prefkeys::kPolicyAgreed, 0.0f) != 0.0f) return;
  if (PopUpEnablingCounter != 0) {
    if (++PopUpEnablingCounter > DelayNextToShow) PopUpEnablingCounter = 0;
    return;
  }
  if (!popUpParent)
    if (auto* canvas = FindObjectOfType<cs::Canvas>()) popUpParent = &canvas->gameObject();
  if (!popUpParent || !popUpTemplate) {
    cs::Log::Warning("privacy pop-up: no canvas to put it on, or no template; not shown");
    return;
  }
  Instantiate(popUpTemplate, &popUpParent->transform());
  ++PopUpEnablingCounter;
}

}  // namespace curbside
