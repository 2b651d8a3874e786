#pragma once
// An on-screen control that acts while it is held, such as the accelerator:
// onPress when the first pointer goes down on it, onRelease when the last
// one lets go (or the control is hidden or disabled while held). While held,
// the Image on its object is drawn darker.
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/ui/PointerHandler.h"

namespace curbside {

class HoldButton : public cs::Component, public cs::PointerHandler {
 public:
  cs::Event<> onPress;
  cs::Event<> onRelease;
  // Multiplied into the Image's colour while held.
  glm::vec4 heldTint{0.72f, 0.72f, 0.72f, 1.0f};

  bool held() const { return !pointers_.empty(); }

  void OnPointerDown(cs::PointerEventData& data) override;
  void OnPointerUp(cs::PointerEventData& data) override;
  void OnDisable() override;

 private:
  void ReleaseAll();
  // Pointer ids holding the control now.
  std::vector<int> pointers_;
  glm::vec4 restColor_{1.0f};
};

}  // namespace curbside
