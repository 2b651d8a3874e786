#pragma once
// A pressable UI control. A pointer press and release over it (a click), or a
// direct Press(), runs its click listeners, but only while the button is
// interactable and its component active and enabled. Its visual state
// (normal, highlighted under a hovering mouse, pressed, disabled) picks one of
// four tints that the renderer multiplies into the target graphic's colour.
#include <glm/glm.hpp>

#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registered.h"
#include "platform/ui/PointerHandler.h"

namespace cs {

class Graphic;

class Button : public Registered<Button>, public PointerHandler {
 public:
  enum class State { Normal, Highlighted, Pressed, Disabled };

  bool interactable = true;
  Event<> onClick;

  glm::vec4 normalColor{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
  glm::vec4 pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
  glm::vec4 disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
  // The keyboard's and the pad's focus (UiFocus): the main action of its
  // screen, focused first when the screen appears (PLAY on a menu, the
  // safe answer of a dialog)...
  bool focusFirst = false;
  // ...and the control Esc and the pad's B press (close, leave, no).
  bool backAction = false;
  // False for a touch control whose keys are elsewhere (the HUD's pause:
  // Esc and the pad's Start): the focus passes it by.
  bool focusable = true;
  // The graphic the tint applies to; the Graphic on this object when unset.
  Ref<Graphic> targetGraphic;

  // The click entry point: runs onClick unless the button is not
  // interactable or not active and enabled. Tests and the input layer call
  // it to press a button without a pointer.
  void Press();
  bool IsInteractable() const { return interactable && isActiveAndEnabled(); }

  State state() const;
  glm::vec4 stateColor() const;

  void Awake() override;
  void OnDisable() override;

  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
  void OnPointerClick(PointerEventData& data) override;
  void OnPointerEnter(PointerEventData& data) override;
  void OnPointerExit(PointerEventData& data) override;

 protected:
  // A member of the engine's UiServer while active and enabled (its tint).
  void JoinRegistries() override;
  void LeaveRegistries() override;

 private:
  bool pointerInside_ = false;
  bool pointerDown_ = false;
};

}  // namespace cs
