#pragma once
// A scroll view: dragging moves its content rectangle along the allowed axes,
// keeping the point pressed under the finger;
// on release the content glides on with the drag's velocity, which decays in
// real (unscaled) time, so menus keep scrolling while the game is paused.
//
// Units: content positions are the content's anchored position (canvas units
// in the viewport's space); velocity is canvas units per second. The viewport
// is the rectangle the content shows through: `viewport`, or this object's
// own RectTransform when unset. Clamped movement keeps the content covering
// the viewport (or, when smaller, inside it).
#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/ui/DragHandler.h"
#include "platform/ui/Rect.h"

namespace cs {

class RectTransform;

class ScrollRect : public Component, public DragHandler {
 public:
  enum class MovementType { Unrestricted, Clamped };

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Unrestricted;
  bool inertia = true;
  // Fraction of the velocity left after one second of gliding.
  float decelerationRate = 0.135f;
  // Content position after every change, drag or glide.
  Event<glm::vec2> onValueChanged;

  glm::vec2 velocity() const { return velocity_; }
  void SetVelocity(glm::vec2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = glm::vec2(0.0f); }
  bool dragging() const { return dragging_; }

  // Scroll position per axis: 0 = content's left (bottom) edge at the
  // viewport's, 1 = its right (top) edge at the viewport's. 0 on an axis
  // where the content is no larger than the viewport.
  glm::vec2 normalizedPosition() const;
  void SetNormalizedPosition(glm::vec2 p);

  void OnInitializePotentialDrag(PointerEventData& data) override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;

  void OnDisable() override;
  void LateUpdate() override;

 private:
  RectTransform* ViewRect() const;
  // The content's rectangle and the viewport's, in the viewport's own space.
  bool Bounds(Rect& contentBounds, Rect& viewBounds) const;
  // Moves the content to `position` on the allowed axes, clamped if asked.
  void SetContentPosition(glm::vec2 position);
  glm::vec2 ClampOffset(glm::vec2 position) const;

  glm::vec2 velocity_{0.0f};
  bool dragging_ = false;
  glm::vec2 pointerStartLocal_{0.0f};
  glm::vec2 contentStart_{0.0f};
  glm::vec2 prevPosition_{0.0f};
  bool hasPrev_ = false;
};

}  // namespace cs
