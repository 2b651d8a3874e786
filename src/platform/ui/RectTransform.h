#pragma once
// The layout of a UI element, a component beside the object's Transform.
//
// Like a canvas rect: the parent's rectangle, the anchors (fractions of the
// parent's rectangle), the size delta (how much larger than the anchored area
// this element is) and the pivot (a fraction of this element's own size, the
// point the anchored position places and scales turn about) give the
// element's rectangle. The parent is the nearest parent object with a
// RectTransform, or the root Canvas; an element directly under a root canvas
// lays out on the whole canvas.
//
// Units: canvas units (reference pixels). The anchored position is stored in
// the Transform's local position (x, y; z is kept for 3D ordering only), so
// setting the local position of a UI element and tweening its anchored
// position move the same thing. The Transform's local scale (x, y) scales the
// element about its pivot, children included; its rotation is not applied to
// layout or hit tests.
#include <optional>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/ui/Rect.h"

namespace cs {

class Canvas;

class RectTransform : public Component {
 public:
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 sizeDelta{100.0f};

  glm::vec2 anchoredPosition() const;
  void SetAnchoredPosition(glm::vec2 p);
  glm::vec3 anchoredPosition3D() const;
  void SetAnchoredPosition3D(glm::vec3 p);
  // Anchors and size in one call, for builders.
  void SetAnchors(glm::vec2 min, glm::vec2 max) {
    anchorMin = min;
    anchorMax = max;
  }

  // This element's rectangle in its own space: relative to its pivot, before
  // any scale (so rect().size is its layout size).
  Rect rect() const;
  // Where the element lies on its root canvas, scales applied.
  Rect canvasRect() const;
  // Where the element lies on the screen, in pixels.
  Rect screenRect() const;
  // rect() and screenRect() from one layout, for a caller that knows the
  // root canvas's scale factor (the renderer, once per canvas and frame).
  struct Rects {
    Rect local;
    Rect screen;
  };
  Rects LayoutRects(float scaleFactor) const;
  bool ContainsScreenPoint(glm::vec2 screenPoint) const;
  // A screen point in this element's own space (the space of rect()); empty
  // when a zero scale makes the element flat or it is under no canvas.
  std::optional<glm::vec2> ScreenToLocalPoint(glm::vec2 screenPoint) const;
  // A screen distance in this element's own space units.
  std::optional<glm::vec2> ScreenToLocalVector(glm::vec2 screenDelta) const;

  // The root canvas above (or on) this element; null when there is none.
  Canvas* canvas() const;
  // The RectTransform this one lays out in; null at a canvas root.
  RectTransform* parentRectTransform() const;

 private:
  // Own space to root-canvas space: canvas = offset + scale * local.
  struct Layout {
    Rect rect;
    glm::vec2 offset{0.0f};
    glm::vec2 scale{1.0f};
  };
  Layout ComputeLayout() const;
  static Layout CanvasLayout(const Canvas& root);
};

}  // namespace cs
