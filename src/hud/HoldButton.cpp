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
  if (auto* image = GetComponent<cs::Image>()) {
    restColor_ = image->color;
    image->color = restColor_ * heldTint;
  }
  onPress.Invoke();
}

void HoldButton::OnPointerUp(cs::PointerEventData& data) {
  auto it = std::find(pointers_.begin(), pointers_.end(), data.pointerId);
  if (it == pointers_.end()) return;
  pointers_.erase(it);
  if (!pointers_.empty()) return;
  if (auto* image = GetComponent<cs::Image>()) image->color = restColor_;
  onRelease.Invoke();
}

void HoldButton::OnDisable() {
  ReleaseAll();
}

void HoldButton::ReleaseAll() {
  if (pointers_.empty()) return;
  pointers_.clear();
  if (auto* image = GetComponent<cs::Image>()) image->color = restColor_;
  onRelease.Invoke();
}

}  // namespace curbside
