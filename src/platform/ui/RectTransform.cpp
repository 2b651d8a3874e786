/*
 * Computes UI rectangles from anchors, pivot, size and scale, afresh on each request.
 * ComputeLayout() climbs to the layout root, then works back down, carrying a local rectangle, the
 * pivot's canvas position and the accumulated scale. The rectangle queries map that result to
 * canvas units or screen pixels, and the ScreenToLocal methods run the mapping backwards.
 */
#include "platform/ui/RectTransform.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"

namespace cs {
namespace {
// Depth guard: a hierarchy is a tree, but a runaway chain must not recurse
// without bound.
constexpr int kMaxDepth = 256;

// A negative scale swaps corners; sorting them keeps the size non-negative, without which
// Rect::Contains would reject all points.
Rect Normalized(glm::vec2 a, glm::vec2 b) {
  const glm::vec2 lo = glm::min(a, b);
  const glm::vec2 hi = glm::max(a, b);
  return Rect{lo, hi - lo};
}
}  // namespace

glm::vec2 RectTransform::anchoredPosition() const {
  const glm::vec3 p = transform().localPosition();
  return {p.x, p.y};
}

void RectTransform::SetAnchoredPosition(glm::vec2 p) {
  const glm::vec3 old = transform().localPosition();
  transform().SetLocalPosition({p.x, p.y, old.z});
}

glm::vec3 RectTransform::anchoredPosition3D() const {
  return transform().localPosition();
}

void RectTransform::SetAnchoredPosition3D(glm::vec3 p) {
  transform().SetLocalPosition(p);
}

Canvas* RectTransform::canvas() const {
  Canvas* c = gameObject().GetComponentInParent<Canvas>();
  return c ? c->rootCanvas() : nullptr;
}

RectTransform* RectTransform::parentRectTransform() const {
  // A root canvas is laid out from the screen, so a RectTransform above it has no say, as in
  // ComputeLayout().
  if (Canvas* own = GetComponent<Canvas>(); own && own->isRootCanvas()) return nullptr;
  const Transform* p = transform().parent();
  return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

RectTransform::Layout RectTransform::CanvasLayout(const Canvas& root) {
  Layout l;
  l.rect = Rect{{0.0f, 0.0f}, root.size()};
  return l;
}

RectTransform::Layout RectTransform::ComputeLayout() const {
  // Collect the chain up to the layout root, then lay out downwards.
  const RectTransform* chain[kMaxDepth];
  int n = 0;
  const RectTransform* at = this;
  Layout parent;  // a zero rectangle when no canvas is above
  while (at && n < kMaxDepth) {
    chain[n++] = at;
    if (Canvas* own = at->GetComponent<Canvas>(); own && own->isRootCanvas()) {
      // A root canvas ignores its own anchors: it is the whole canvas.
      --n;
      parent = CanvasLayout(*own);
      break;
    }
    const Transform* p = at->transform().parent();
    if (!p) break;
    if (const RectTransform* up = p->gameObject().GetComponent<RectTransform>()) {
      at = up;
      continue;
    }
    // A parent without a RectTransform ends the climb. Unless it is a root canvas, the zero
    // rectangle stays as parent, even if a canvas lies higher up.
    if (Canvas* c = p->gameObject().GetComponent<Canvas>(); c && c->isRootCanvas())
      parent = CanvasLayout(*c);
    break;
  }
  if (n == 0) return parent;  // this element is a root canvas
  // The chain was filled from the element upwards, so it is read backwards to have the parent's
  // layout ready first.
  for (int i = n - 1; i >= 0; --i) {
    const RectTransform& rt = *chain[i];
    const Rect& pr = parent.rect;
    // In a 1280x720 parent, x anchors 0 to 1 with sizeDelta.x -40 give a width of 1240; equal y
    // anchors with sizeDelta.y 60 give a height of 60.
    const glm::vec2 size = pr.size * (rt.anchorMax - rt.anchorMin) + rt.sizeDelta;
    const glm::vec2 anchorRef = pr.min + pr.size * glm::mix(rt.anchorMin, rt.anchorMax, rt.pivot);
    const glm::vec2 pivotInParent = anchorRef + rt.anchoredPosition();
    const glm::vec3 s = rt.transform().localScale();
    Layout l;
    // The pivot is the local origin: with a pivot of 0.5, a width of 1240 runs from -620 to 620.
    l.rect = Rect{-rt.pivot * size, size};
    l.offset = parent.offset + parent.scale * pivotInParent;
    l.scale = parent.scale * glm::vec2(s.x, s.y);
    parent = l;
  }
  return parent;
}

Rect RectTransform::rect() const {
  return ComputeLayout().rect;
}

Rect RectTransform::canvasRect() const {
  const Layout l = ComputeLayout();
  return Normalized(l.offset + l.scale * l.rect.min, l.offset + l.scale * l.rect.max());
}

// One layout pass yields both rectangles; scaleFactor must be the root canvas's for the screen one
// to match screenRect().
RectTransform::Rects RectTransform::LayoutRects(float scaleFactor) const {
  const Layout l = ComputeLayout();
  const Rect r = Normalized(l.offset + l.scale * l.rect.min, l.offset + l.scale * l.rect.max());
  return Rects{l.rect, Rect{r.min * scaleFactor, r.size * scaleFactor}};
}

Rect RectTransform::screenRect() const {
  const Canvas* c = canvas();
  const float f = c ? c->scaleFactor() : 1.0f;
  const Rect r = canvasRect();
  return Rect{r.min * f, r.size * f};
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screenPoint) const {
  // The canvas check is needed because screenRect() still returns a rectangle without one, using a
  // factor of 1.
  return canvas() != nullptr && screenRect().Contains(screenPoint);
}

std::optional<glm::vec2> RectTransform::ScreenToLocalPoint(glm::vec2 screenPoint) const {
  const Canvas* c = canvas();
  if (!c) return std::nullopt;
  const Layout l = ComputeLayout();
  // A zero scale flattens the element, so the mapping has no inverse.
  if (l.scale.x == 0.0f || l.scale.y == 0.0f) return std::nullopt;
  // Screen x 990 at scale factor 1.5 is canvas x 660; with offset 640 and scale 2 the local x is
  // 10.
  return (c->ScreenToCanvas(screenPoint) - l.offset) / l.scale;
}

std::optional<glm::vec2> RectTransform::ScreenToLocalVector(glm::vec2 screenDelta) const {
  const Canvas* c = canvas();
  if (!c) return std::nullopt;
  const Layout l = ComputeLayout();
  if (l.scale.x == 0.0f || l.scale.y == 0.0f) return std::nullopt;
  // A movement has no origin, so the offset is left out and just the scales are undone.
  return c->ScreenToCanvas(screenDelta) / l.scale;
}

}  // namespace cs
