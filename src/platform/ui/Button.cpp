/*
 * Turns pointer events into two flags, pointer inside and left button down. The state and its tint
 * are derived from them on demand, so no stored state can go stale. Pointer clicks and direct
 * calls meet in Press(), which checks interactability before the listeners run.
 */
#include "platform/ui/Button.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiServer.h"

namespace cs {

void Button::Press() {
  if (!IsInteractable()) return;
  onClick.Invoke();
}

Button::State Button::state() const {
  // Disabled wins over the pointer flags. A held press that slides off shows Normal, since
  // pointerDown_ outlives the exit.
  if (!IsInteractable()) return State::Disabled;
  if (pointerDown_ && pointerInside_) return State::Pressed;
  if (pointerInside_) return State::Highlighted;
  return State::Normal;
}

glm::vec4 Button::stateColor() const {
  switch (state()) {
    case State::Normal:
      return normalColor;
    case State::Highlighted:
      return highlightedColor;
    case State::Pressed:
      return pressedColor;
    case State::Disabled:
      return disabledColor;
  }
  return normalColor;
}

void Button::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Button::OnDisable() {
  // The EventSystem skips disabled components, so an exit or release may never arrive; a stale
  // flag would tint the button once it is enabled again.
  pointerInside_ = false;
  pointerDown_ = false;
}

void Button::JoinRegistries() {
  Registered<Button>::JoinRegistries();
  UiServer::Of(engine()).Join(*this);
}

void Button::LeaveRegistries() {
  if (UiServer* server = UiServer::Find(engine())) server->Leave(*this);
  Registered<Button>::LeaveRegistries();
}

void Button::OnPointerDown(PointerEventData& data) {
  if (data.button == PointerButton::Left) pointerDown_ = true;
}

void Button::OnPointerUp(PointerEventData& data) {
  if (data.button == PointerButton::Left) pointerDown_ = false;
}

void Button::OnPointerClick(PointerEventData& data) {
  if (data.button != PointerButton::Left) return;
  Press();
}

void Button::OnPointerEnter(PointerEventData& /*data*/) {
  pointerInside_ = true;
}

void Button::OnPointerExit(PointerEventData& /*data*/) {
  pointerInside_ = false;
}

}  // namespace cs
