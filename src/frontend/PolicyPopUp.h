#pragma once
// Spawns the privacy-policy pop-up when its object is enabled, on every
// (DelayNextToShow + 1)th enabling (the 1st, 5th, 9th, ... with 3), until
// the player has agreed ("PolicyAgreed" not 0). The pop-up goes under
// `popUpParent`, or the first canvas of the scene when that is empty; with
// neither, nothing is created (a log line says so) and the counter stays.
//
// Lifetime: an object of its scene; the counter lives for the run, in the
// engine's MenuRun.
#include "platform/engine/Component.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Ref.h"

namespace curbside {

class PolicyPopUp : public cs::Component {
 public:
  cs::Prefab popUpTemplate;
  cs::Ref<cs::GameObject> popUpParent;
  int DelayNextToShow = 3;

  void OnEnable() override;
};

}  // namespace curbside
