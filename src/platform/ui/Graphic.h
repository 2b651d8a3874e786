#pragma once
// Base of the UI elements that draw something (Image, Text): a colour and
// whether the element catches pointer hits. The element's rectangle is the
// RectTransform on the same object; without one it neither draws nor catches
// hits. The renderer draws graphics in hierarchy order, so later siblings and
// children are on top, which is also the order of pointer hits.
//
// While active and enabled a graphic is a member of the engine's UiServer,
// which keeps those orders; a move in the hierarchy tells it.
#include <cstddef>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"

namespace cs {

class Canvas;
class RectTransform;

class Graphic : public Component {
 public:
  // RGBA, each 0..1.
  glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
  // Catches pointer hits while it shows something (see ShowsNothing).
  // Decoration (captions, icons, gauges) sets this false.
  bool raycastTarget = true;

  RectTransform* rectTransform() const;
  // The root canvas above this graphic; null when there is none.
  Canvas* canvas() const;
  // Whether a pointer at this screen position hits the graphic: it is active
  // and enabled, a raycast target that shows something, and its rectangle
  // holds the point. For a graphic under a canvas whose root's scale factor
  // the caller knows (the EventSystem, once per canvas and query).
  bool HitTest(glm::vec2 screenPoint, float scaleFactor) const;
  // Draws nothing as it stands (fully transparent here; an empty label, an
  // empty fill in the specialisations), so a pointer goes through it.
  virtual bool ShowsNothing() const { return color.a <= 0.0f; }

  void OnTransformParentChanged() override;

 protected:
  void JoinRegistries() override;
  void LeaveRegistries() override;

 private:
  friend class UiServer;
  static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);
  std::size_t serverSlot_ = kNoSlot;  // index in the server's members
};

}  // namespace cs
