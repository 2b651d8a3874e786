#pragma once
// Routes pointer input to UI elements. The input layer (and tests) report
// pointer down / move / up at screen positions; the EventSystem finds the
// topmost element under the pointer and delivers press, release, click,
// enter, exit and drag events to its handlers (PointerHandler, DragHandler).
//
// The topmost element: among active and enabled graphics that are raycast
// targets under a root canvas and contain the point, the one of the highest
// canvas sort order; within a sort order, the one later in the canvases'
// creation order; within a canvas, the one later in hierarchy order (depth
// first, later siblings and children on top). The candidates come in that
// order from the engine's UiServer (its hit list), so a pointer event walks
// no canvas tree.
//
// An event goes to the nearest object, from the element hit up through its
// parents, that carries an active and enabled handler for it, and to every
// such handler on that object. Presses go to PointerHandlers (buttons); drags
// to the DragHandler found under the press (scroll views), which keeps the
// whole drag. A drag taken by another handler than the pressed one cancels
// the click. Events are delivered at once, inside the reporting call.
//
// An engine subsystem: Ensure() adds one to an engine that has none.
#include <map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/EngineSubsystem.h"
#include "platform/engine/Ref.h"
#include "platform/ui/PointerEventData.h"

namespace cs {

class Engine;
class GameObject;
class Graphic;

class EventSystem : public EngineSubsystem {
 public:
  explicit EventSystem(Engine& engine) : engine_(engine) {}

  // The engine's EventSystem, added on first use.
  static EventSystem& Ensure(Engine& engine);

  // Screen pixels a pressed pointer must travel before a drag begins.
  float dragThreshold = 10.0f;

  void PointerDown(glm::vec2 screen, int pointerId = 0, PointerButton button = PointerButton::Left);
  // A move of a pressed pointer drags; of a mouse that is up, hovers.
  void PointerMove(glm::vec2 screen, int pointerId = 0);
  void PointerUp(glm::vec2 screen, int pointerId = 0);
  // A press and release at one spot: how tests press a button by position.
  void Tap(glm::vec2 screen, int pointerId = 0);

  // The graphics under a screen point, topmost first.
  std::vector<Graphic*> RaycastAll(glm::vec2 screen) const;
  // The object of the topmost graphic under a screen point, or null.
  GameObject* RaycastTop(glm::vec2 screen) const;
  bool IsPointerOverUI(glm::vec2 screen) const { return RaycastTop(screen) != nullptr; }
  // The event data of a pointer this system has seen; null otherwise.
  const PointerEventData* pointer(int pointerId) const;

  void SceneUnloading(Engine& engine) override;

 private:
  struct PointerState {
    PointerEventData data;
    // Hovered objects: the element hit and its parents, topmost first.
    std::vector<Ref<GameObject>> hovered;
  };
  PointerState& State(int pointerId);
  void UpdateHover(PointerState& s, GameObject* hit);
  void ProcessDrag(PointerState& s);
  void Release(PointerState& s);

  Engine& engine_;
  std::map<int, PointerState> pointers_;
};

}  // namespace cs
