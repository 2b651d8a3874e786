#include "hud/HoldButton.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEventData.h"

namespace curbside {

void HoldButton::OnPointerDown(cs::PointerEventData& data) {
  if (std::find(pointers_.begin(), pointers_.end(), data.pointerId) != pointers_.end()) return;
  pointers_.push_back(data.pointerId);
  if (pointers_.size() != 1) return;
  ShowHeld(true);
  onPress.Invoke();
}

void HoldButton::OnPointerUp(cs::PointerEventData& data) {
  auto it = std::find(pointers_.begin(), pointers_.end(), data.pointerId);
  if (it == pointers_.end()) return;
  pointers_.erase(it);
  if (!pointers_.empty()) return;
  ShowHeld(false);
  onRelease.Invoke();
}

void HoldButton::OnDisable() {
  ReleaseAll();
}

void HoldButton::ReleaseAll() {
  if (pointers_.empty()) return;
  pointers_.clear();
  ShowHeld(false);
  onRelease.Invoke();
}

void HoldButton::ShowHeld(bool held) {
  auto* image = GetComponent<cs::Image>();
  if (held) {
    if (image) {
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
