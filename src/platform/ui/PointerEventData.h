#pragma once
// What a pointer event tells its handler. Positions are screen pixels, origin
// at the lower-left corner, y up. Lives for the duration of one press (from
// pointer down to pointer up) inside the EventSystem; handlers get it by
// reference during a call and must not keep it.
#include <glm/glm.hpp>

#include "platform/engine/Ref.h"

namespace cs {

class GameObject;

enum class PointerButton { Left, Right, Middle };

struct PointerEventData {
  // Touches count from 0; the mouse is kMousePointerId.
  static constexpr int kMousePointerId = -1;

  int pointerId = 0;
  PointerButton button = PointerButton::Left;
  glm::vec2 position{0.0f};
  // Movement since the previous event of this pointer.
  glm::vec2 delta{0.0f};
  glm::vec2 pressPosition{0.0f};
  // The pointer is down / a drag has begun (past the drag threshold).
  bool pressed = false;
  bool dragging = false;
  // A click is still possible: released over the pressed handler, no drag
  // taken by another handler in between.
  bool eligibleForClick = false;
  // The topmost element under the pointer, the handler that got the press and
  // the handler that gets the drag.
  Ref<GameObject> pointerCurrentRaycast;
  Ref<GameObject> pointerPress;
  Ref<GameObject> pointerDrag;
};

}  // namespace cs
