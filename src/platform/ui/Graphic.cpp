/*
 * Connects a graphic to its root canvas, its rectangle and the engine's UiServer. A hit test
 * combines the graphic's own flags with a fresh layout of its RectTransform.
 */
#include "platform/ui/Graphic.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiServer.h"

namespace cs {

RectTransform* Graphic::rectTransform() const {
  return GetComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
  Canvas* c = gameObject().GetComponentInParent<Canvas>();
  return c ? c->rootCanvas() : nullptr;
}

bool Graphic::HitTest(glm::vec2 screenPoint, float scaleFactor) const {
  // These checks come first because the layout below walks up the parents.
  if (!raycastTarget || !isActiveAndEnabled() || ShowsNothing()) return false;
  const RectTransform* rt = rectTransform();
  // The caller's scale factor spares a second climb to find the root canvas.
  return rt && rt->LayoutRects(scaleFactor).screen.Contains(screenPoint);
}

void Graphic::OnTransformParentChanged() {
  UiServer::Of(engine()).NoteHierarchyChanged();
}

void Graphic::JoinRegistries() {
  Component::JoinRegistries();
  UiServer::Of(engine()).Join(*this);
}

void Graphic::LeaveRegistries() {
  if (UiServer* server = UiServer::Find(engine())) server->Leave(*this);
  Component::LeaveRegistries();
}

}  // namespace cs
