#pragma once
// Interface of components that react to a pointer over their element: press,
// release, click, enter and leave. The EventSystem delivers each event to
// every active and enabled handler component of the nearest object, from the
// element hit upwards through its parents, that has one. Every hook has an
// empty default, so a handler overrides only what it needs.
#include "platform/ui/PointerEventData.h"

namespace cs {

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown(PointerEventData& /*data*/) {}
  virtual void OnPointerUp(PointerEventData& /*data*/) {}
  // A press and a release over the same handler, with no drag taken by
  // another handler in between.
  virtual void OnPointerClick(PointerEventData& /*data*/) {}
  virtual void OnPointerEnter(PointerEventData& /*data*/) {}
  virtual void OnPointerExit(PointerEventData& /*data*/) {}
};

}  // namespace cs
