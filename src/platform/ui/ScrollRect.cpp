/*
 * Turns left-button drags into moves of the content's anchored position and lets it glide on
 * afterwards. OnBeginDrag stores the pressed point and the content's position, OnDrag offsets from
 * that pair, and LateUpdate measures the resulting speed, which carries the content on once the
 * drag ends. Drags, glides and SetNormalizedPosition all pass through SetContentPosition, which
 * applies the axis locks, the clamp and the change event. Bounds supplies the geometry, with both
 * rectangles in one space.
 */
#include "platform/ui/ScrollRect.h"

#include <cmath>

#include "platform/engine/Time.h"
#include "platform/ui/RectTransform.h"

namespace cs {
namespace {
// Below this speed (canvas units per second) a glide stops.
constexpr float kStopSpeed = 1.0f;
}  // namespace

RectTransform* ScrollRect::ViewRect() const {
  if (RectTransform* v = viewport.Get()) return v;
  return GetComponent<RectTransform>();
}

bool ScrollRect::Bounds(Rect& contentBounds, Rect& viewBounds) const {
  RectTransform* c = content.Get();
  RectTransform* v = ViewRect();
  if (!c || !v) return false;
  // Both in canvas space, then into the viewport's own space.
  const Rect cc = c->canvasRect();
  const Rect vc = v->canvasRect();
  const Rect vr = v->rect();
  // A zero extent would make perUnit zero or infinite, so both rectangles stay in canvas space,
  // where they can still be compared.
  if (vr.size.x == 0.0f || vr.size.y == 0.0f || vc.size.x == 0.0f || vc.size.y == 0.0f) {
    contentBounds = cc;
    viewBounds = vc;
    return true;
  }
  const glm::vec2 perUnit = vr.size / vc.size;  // viewport units per canvas unit
  viewBounds = vr;
  // A viewport 200 wide in its own space and 100 on the canvas gives perUnit 2, so content
  // starting 30 canvas units left of it starts 60 units left here.
  contentBounds = Rect{vr.min + (cc.min - vc.min) * perUnit, cc.size * perUnit};
  return true;
}

glm::vec2 ScrollRect::ClampOffset(glm::vec2 position) const {
  if (movementType != MovementType::Clamped) return position;
  RectTransform* c = content.Get();
  Rect cb, vb;
  if (!c || !Bounds(cb, vb)) return position;
  // Shift the content bounds as the move would, then push them back.
  const glm::vec2 shift = position - c->anchoredPosition();
  const glm::vec2 lo = cb.min + shift;
  const glm::vec2 hi = cb.max() + shift;
  glm::vec2 fix{0.0f};
  for (int a = 0; a < 2; ++a) {
    // Content at least as large may leave no gap: with a view of 0..100 and content at 20..320,
    // the fix is -20. Smaller content is instead kept wholly inside.
    if (cb.size[a] >= vb.size[a]) {
      if (lo[a] > vb.min[a]) fix[a] = vb.min[a] - lo[a];
      if (hi[a] < vb.max()[a]) fix[a] = vb.max()[a] - hi[a];
    } else {
      if (lo[a] < vb.min[a]) fix[a] = vb.min[a] - lo[a];
      if (hi[a] > vb.max()[a]) fix[a] = vb.max()[a] - hi[a];
    }
  }
  return position + fix;
}

void ScrollRect::SetContentPosition(glm::vec2 position) {
  RectTransform* c = content.Get();
  if (!c) return;
  const glm::vec2 old = c->anchoredPosition();
  if (!horizontal) position.x = old.x;
  if (!vertical) position.y = old.y;
  position = ClampOffset(position);
  // No event for a move that the locks or the clamp cancelled.
  if (position == old) return;
  c->SetAnchoredPosition(position);
  onValueChanged.Invoke(position);
}

glm::vec2 ScrollRect::normalizedPosition() const {
  Rect cb, vb;
  glm::vec2 out{0.0f};
  if (!Bounds(cb, vb)) return out;
  for (int a = 0; a < 2; ++a) {
    const float room = cb.size[a] - vb.size[a];
    // Content 300 wide in a view of 100 has 200 of room; a left edge 50 beyond the view's gives
    // 0.25.
    if (room > 0.0f) out[a] = (vb.min[a] - cb.min[a]) / room;
  }
  return out;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 p) {
  RectTransform* c = content.Get();
  Rect cb, vb;
  if (!c || !Bounds(cb, vb)) return;
  // Viewport units back to the content's anchored-position units.
  const Rect vc = ViewRect()->canvasRect();
  const Rect vr = ViewRect()->rect();
  glm::vec2 unitsPerView{1.0f};
  for (int a = 0; a < 2; ++a)
    if (vr.size[a] != 0.0f) unitsPerView[a] = vc.size[a] / vr.size[a];
  glm::vec2 target = c->anchoredPosition();
  for (int a = 0; a < 2; ++a) {
    const float room = cb.size[a] - vb.size[a];
    if (room <= 0.0f) continue;
    // The inverse of normalizedPosition. Values outside 0..1 are not limited here, only by the
    // clamp when movement is Clamped.
    const float wantMin = vb.min[a] - p[a] * room;
    target[a] += (wantMin - cb.min[a]) * unitsPerView[a];
  }
  SetContentPosition(target);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& data) {
  // A press alone halts a glide, even if no drag follows.
  if (data.button == PointerButton::Left) velocity_ = glm::vec2(0.0f);
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
  RectTransform* c = content.Get();
  RectTransform* v = ViewRect();
  if (data.button != PointerButton::Left || !c || !v) return;
  // From the press, not from where the threshold was crossed, so the
  // content stays under the finger.
  auto local = v->ScreenToLocalPoint(data.pressPosition);
  if (!local) return;
  pointerStartLocal_ = *local;
  contentStart_ = c->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
  RectTransform* v = ViewRect();
  if (!dragging_ || data.button != PointerButton::Left || !v) return;
  auto local = v->ScreenToLocalPoint(data.position);
  if (!local) return;
  // Measured from the drag's start rather than added up per event, so clamped or skipped moves
  // leave no drift.
  SetContentPosition(contentStart_ + (*local - pointerStartLocal_));
}

void ScrollRect::OnEndDrag(PointerEventData& data) {
  if (data.button == PointerButton::Left) dragging_ = false;
}

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = glm::vec2(0.0f);
  // Otherwise the first drag frame after enabling again could measure a jump from an old position
  // as speed.
  hasPrev_ = false;
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.Get();
  if (!c) return;
  const float dt = time().unscaledDeltaTime();
  // The drag speed below divides by dt.
  if (dt <= 0.0f) return;
  if (!dragging_ && velocity_ != glm::vec2(0.0f)) {
    if (inertia) {
      const glm::vec2 before = c->anchoredPosition();
      SetContentPosition(before + velocity_ * dt);
      // The power makes decay independent of frame rate: at 0.135, two half-second steps keep
      // about 0.367 each, 0.135 together.
      const float keep = std::pow(decelerationRate, dt);
      for (int a = 0; a < 2; ++a) {
        velocity_[a] *= keep;
        if (std::fabs(velocity_[a]) < kStopSpeed) velocity_[a] = 0.0f;
      }
      // A clamped edge stops the glide on that axis.
      const glm::vec2 after = c->anchoredPosition();
      // This also clears the speed on a locked axis, which did not move either.
      for (int a = 0; a < 2; ++a)
        if (after[a] == before[a]) velocity_[a] = 0.0f;
    } else {
      velocity_ = glm::vec2(0.0f);
    }
  }
  const glm::vec2 now = c->anchoredPosition();
  if (dragging_ && inertia && hasPrev_) {
    // The drag's speed, smoothed over about a tenth of a second.
    const glm::vec2 measured = (now - prevPosition_) / dt;
    // A frame of 0.02 s weighs the new speed 0.2; from 0.1 s on it replaces the old one entirely.
    // Holding still therefore bleeds the speed away before release.
    velocity_ = glm::mix(velocity_, measured, glm::min(dt * 10.0f, 1.0f));
  }
  // Recorded without a drag too, so a drag's first measurement has a recent position to start
  // from.
  prevPosition_ = now;
  hasPrev_ = true;
}

}  // namespace cs
