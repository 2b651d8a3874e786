#pragma once
// A level-end panel's own Replay, Home and Resume buttons. Its start hook
// finds the sound controller; a specialisation's hook replaces this one.
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace curbside {

class SoundController;

class BaseUI : public cs::Component {
 public:
  // Found when the component starts; empty until then (or without one).
  cs::Ref<SoundController> soundController;

  void Start() override;
  void OnEnable() override {}

  void Replay();
  void Home();
  void Resume();

 private:
  void CueAndLoop();
};

}  // namespace curbside
