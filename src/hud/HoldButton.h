#pragma once
// An on-screen control that acts while it is held, such as the accelerator:
// onPress when the first pointer goes down on it, onRelease when the last
// one lets go (or the control is hidden or disabled while held). While held,
// the Image on its object is drawn opaque and tinted, and the control sinks
// a little (its scale shrinks), so a finger or a mouse sees it is pressed.
// A key that works the same control (an arrow key for a pedal) can show the
// same look through SetKeyHeld, without the press and release events.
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
  // Alpha of the Image while held (the resting control is see-through).
  float heldAlpha = 1.0f;
  // Local scale while held.
  float heldScale = 0.92f;

  bool held() const { return !pointers_.empty(); }
  // The held look while `down`, for a key that drives what this control
  // drives; onPress and onRelease stay the pointers' own.
  void SetKeyHeld(bool down);

  void OnPointerDown(cs::PointerEventData& data) override;
  void OnPointerUp(cs::PointerEventData& data) override;
  void OnDisable() override;

 private:
  void ReleaseAll();
  void ShowHeld(bool held);
  // Shows the held look while a pointer or the key holds the control.
  void UpdateLook();
  // Pointer ids holding the control now.
  std::vector<int> pointers_;
  bool keyHeld_ = false;
  bool shown_ = false;  // the held look is on
  glm::vec4 restColor_{1.0f};
  glm::vec3 restScale_{1.0f};
};

}  // namespace curbside
