/*
 * Answers questions about scale, size and sort order by walking up the parent canvases on each
 * call, with nothing cached here. A nested canvas defers to its root for the scale, and size() and
 * ScreenToCanvas() divide by that scale. Joining, leaving and changing parent tell the UiServer
 * that the hierarchy changed.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/ui/UiServer.h"

namespace cs {
namespace {
Canvas* ParentCanvas(const Canvas& c) {
  // Starts at the parent, so a canvas never finds itself and the walk in rootCanvas() ends.
  const Transform* p = c.transform().parent();
  return p ? p->gameObject().GetComponentInParent<Canvas>() : nullptr;
}
}  // namespace

glm::vec2 Canvas::screenSize() const {
  return UiServer::Of(engine()).screenSize();
}

void Canvas::OnTransformParentChanged() {
  UiServer::Of(engine()).NoteHierarchyChanged();
}

void Canvas::JoinRegistries() {
  Registered<Canvas>::JoinRegistries();
  UiServer::Of(engine()).NoteHierarchyChanged();
}

void Canvas::LeaveRegistries() {
  if (UiServer* server = UiServer::Find(engine())) server->NoteHierarchyChanged();
  Registered<Canvas>::LeaveRegistries();
}

Canvas* Canvas::rootCanvas() const {
  const Canvas* at = this;
  while (Canvas* up = ParentCanvas(*at)) at = up;
  return const_cast<Canvas*>(at);
}

bool Canvas::isRootCanvas() const {
  return ParentCanvas(*this) == nullptr;
}

float Canvas::scaleFactor() const {
  const Canvas* root = rootCanvas();
  if (root != this) return root->scaleFactor();
  float s = 1.0f;
  if (scaleMode == ScaleMode::ConstantPixelSize) {
    s = constantScaleFactor;
  } else if (referenceResolution.x > 0.0f && referenceResolution.y > 0.0f) {
    const glm::vec2 screen = screenSize();
    if (scaleMode == ScaleMode::Expand)
      return std::max(1e-6f,
                      std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y));
    const float logW = std::log2(screen.x / referenceResolution.x);
    const float logH = std::log2(screen.y / referenceResolution.y);
    const float m = glm::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // With a 1280x720 reference, a 2560x720 screen has logs 1 and 0; a match of 0.5 gives 2^0.5,
    // about 1.41, where Expand gives 1.
    s = std::exp2(logW + (logH - logW) * m);
  }
  // Zero, negative and NaN scales (a screen side of 0 leads here) become 1, so size() never
  // divides by zero.
  return s > 0.0f ? s : 1.0f;
}

glm::vec2 Canvas::size() const {
  return screenSize() / scaleFactor();
}

int Canvas::effectiveSortOrder() const {
  // The nearest overriding canvas decides, even when canvases above it override too.
  for (const Canvas* at = this; at; at = ParentCanvas(*at))
    if (at->overrideSorting || at->isRootCanvas()) return at->sortOrder;
  return sortOrder;
}

glm::vec2 Canvas::ScreenToCanvas(glm::vec2 screenPoint) const {
  return screenPoint / scaleFactor();
}

}  // namespace cs
