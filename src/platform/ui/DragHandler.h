#pragma once
// Interface of components that follow a drag (scroll views, pagers). The
// handler found under the press gets every drag event of that press, wherever
// the pointer then goes. A drag begins once the pointer has moved the
// EventSystem's drag threshold away from where it was pressed.
#include "platform/ui/PointerEventData.h"

namespace cs {

class DragHandler {
 public:
  virtual ~DragHandler() = default;
  // At the press, before any movement: a chance to stop an ongoing glide.
  virtual void OnInitializePotentialDrag(PointerEventData& /*data*/) {}
  virtual void OnBeginDrag(PointerEventData& /*data*/) {}
  virtual void OnDrag(PointerEventData& /*data*/) {}
  virtual void OnEndDrag(PointerEventData& /*data*/) {}
};

}  // namespace cs
