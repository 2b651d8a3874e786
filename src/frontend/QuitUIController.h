#pragma once
// The quit confirmation of the mission-mode menu: yes quits in order (the
// components' quit hooks run, so the hub stores "NowDate"); no asks the
// engine to release unused assets. Showing and hiding it is the scene's.
//
// Lifetime: an object of its scene.
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace curbside {

class SoundController;

class QuitUIController : public cs::Component {
 public:
  cs::Ref<SoundController> soundController;

  void Start() override;
  void YesPressed();
  void NoPressed();
};

}  // namespace curbside
