/*
 * Offers the pop-up in a cycle counted in the engine-wide MenuRun, and only while no agreement is
 * stored.
 */
#include "frontend/PolicyPopUp.h"

#include "core/PrefKeys.h"
#include "frontend/MenuRun.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefab.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Canvas.h"

namespace curbside {

void PolicyPopUp::OnEnable() {
  if (prefs().GetFloat(prefkeys::kPolicyAgreed, 0.0f) != 0.0f) return;
  int& enablings = MenuRun::Of(engine()).policyPopUpEnablings;
  if (enablings != 0) {
    // With DelayNextToShow at 3, showing leaves the counter at 1; the next three enablings make it
    // 2, 3 and 4, and 4 wraps to 0, so the fifth shows again.
    if (++enablings > DelayNextToShow) enablings = 0;
    return;
  }
  if (!popUpParent)
    if (auto* canvas = FindObjectOfType<cs::Canvas>()) popUpParent = &canvas->gameObject();
  if (!popUpParent || !popUpTemplate) {
    cs::Log::Warning("privacy pop-up: no canvas to put it on, or no template; not shown");
    return;
  }
  Instantiate(popUpTemplate, &popUpParent->transform());
  ++enablings;
}

}  // namespace curbside
