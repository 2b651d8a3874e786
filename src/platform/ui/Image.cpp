/*
 * Clamps the fill fraction and sizes the rectangle from the active sprite.
 */
#include "platform/ui/Image.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace cs {

void Image::SetFillAmount(float amount) {
  // NaN fails both comparisons below, so it is caught first.
  if (std::isnan(amount)) amount = 0.0f;
  fillAmount_ = amount < 0.0f ? 0.0f : (amount > 1.0f ? 1.0f : amount);
}

void Image::SetNativeSize() {
  const Sprite& s = activeSprite();
  RectTransform* rt = rectTransform();
  if (!s || !rt || s.pixelsPerUnit <= 0.0f) return;
  const Canvas* c = canvas();
  const float refPpu = c ? c->referencePixelsPerUnit : 100.0f;
  rt->anchorMax = rt->anchorMin;
  // Equal anchors make sizeDelta the whole size: 200 pixels at 50 per unit, reference 100, give
  // 400.
  rt->sizeDelta = glm::vec2(s.textureSize) * (refPpu / s.pixelsPerUnit);
}

}  // namespace cs
