/*
 * Merges pointer and key holds into one pressed look, while the events follow the pointers alone.
 * The list of pointer ids decides when press and release fire; UpdateLook compares the wanted look
 * with the shown one and calls ShowHeld just on a change.
 */
#include "hud/HoldButton.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEventData.h"

namespace curbside {

void HoldButton::OnPointerDown(cs::PointerEventData& data) {
  if (std::find(pointers_.begin(), pointers_.end(), data.pointerId) != pointers_.end()) return;
  pointers_.push_back(data.pointerId);
  // If pointers 1 and 2 go down, onPress fires for 1 alone, and onRelease waits until both have
  // lifted.
  if (pointers_.size() != 1) return;
  UpdateLook();
  onPress.Invoke();
}

void HoldButton::OnPointerUp(cs::PointerEventData& data) {
  auto it = std::find(pointers_.begin(), pointers_.end(), data.pointerId);
  if (it == pointers_.end()) return;
  pointers_.erase(it);
  if (!pointers_.empty()) return;
  UpdateLook();
  onRelease.Invoke();
}

void HoldButton::SetKeyHeld(bool down) {
  keyHeld_ = down;
  UpdateLook();
}

void HoldButton::OnDisable() {
  keyHeld_ = false;
  ReleaseAll();
  UpdateLook();
}

void HoldButton::ReleaseAll() {
  if (pointers_.empty()) return;
  pointers_.clear();
  UpdateLook();
  onRelease.Invoke();
}

void HoldButton::UpdateLook() {
  const bool want = !pointers_.empty() || keyHeld_;
  if (want == shown_) return;
  shown_ = want;
  ShowHeld(want);
}

void HoldButton::ShowHeld(bool held) {
  auto* image = GetComponent<cs::Image>();
  if (held) {
    if (image) {
      // Saves the resting look for the way back. A second held call in a row would save the tinted
      // colour as the resting one; the check in UpdateLook prevents that.
      restColor_ = image->color;
      image->color = restColor_ * heldTint;
      image->color.a = heldAlpha;
    }
    restScale_ = transform().localScale();
    transform().SetLocalScale(restScale_ * heldScale);
  } else {
    if (image) image->color = restColor_;
    transform().SetLocalScale(restScale_);
  }
}

}  // namespace curbside
