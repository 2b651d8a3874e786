#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <memory>

#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DragHandler.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UiServer.h"

namespace cs {
namespace {

bool Live(const Component& c) {
  return c.isActiveAndEnabled() && !c.IsPendingDestroy();
}

// The nearest object, from `start` up through its parents, with a live
// component implementing I.
template <typename I>
GameObject* FindHandlerObject(GameObject* start) {
  for (Transform* t = start ? &start->transform() : nullptr; t; t = t->parent()) {
    GameObject& o = t->gameObject();
    for (auto& c : o.components())
      if (Live(*c) && dynamic_cast<I*>(c.get())) return &o;
  }
  return nullptr;
}

// Calls `fn` on every live component of `object` implementing I. Handlers
// may add, remove or disable components meanwhile: the set is taken first
// and each one is checked again just before its call.
template <typename I, typename Fn>
void Execute(GameObject* object, Fn&& fn) {
  if (!object) return;
  // Refs rather than raw pointers: a handler may destroy a component that is still waiting for its
  // call.
  std::vector<Ref<Component>> targets;
  for (auto& c : object->components())
    if (Live(*c) && dynamic_cast<I*>(c.get())) targets.emplace_back(c.get());
  for (auto& ref : targets) {
    Component* c = ref.Get();
    if (!c || !Live(*c)) continue;
    fn(*dynamic_cast<I*>(c));
  }
}

}  // namespace

EventSystem& EventSystem::Ensure(Engine& engine) {
  return engine.GetOrAddSubsystem<EventSystem>(engine);
}

namespace {
// Walks the hit list, topmost first, and hands every graphic under the point
// to `take` until it returns false. Graphics destroyed this frame, or under a
// canvas that is, catch nothing, though they stay members until the end of
// the frame.
template <typename Take>
void WalkHits(Engine& engine, glm::vec2 screen, Take&& take) {
  UiServer* server = UiServer::Find(engine);
  if (!server) return;
  const Canvas* root = nullptr;
  float scale = 1.0f;
  for (const UiServer::HitItem& item : server->hitList()) {
    Graphic* g = item.graphic;
    if (g->IsPendingDestroy() || g->gameObject().IsPendingDestroy() ||
        item.root->IsPendingDestroy())
      continue;
    if (item.root != root) {
      root = item.root;
      scale = root->scaleFactor();
    }
    if (g->HitTest(screen, scale) && !take(g)) return;
  }
}
}  // namespace

std::vector<Graphic*> EventSystem::RaycastAll(glm::vec2 screen) const {
  std::vector<Graphic*> out;
  WalkHits(engine_, screen, [&](Graphic* g) {
    out.push_back(g);
    return true;
  });
  return out;
}

GameObject* EventSystem::RaycastTop(glm::vec2 screen) const {
  GameObject* top = nullptr;  // the list is topmost first: the first hit
  WalkHits(engine_, screen, [&](Graphic* g) {
    top = &g->gameObject();
    return false;
  });
  return top;
}

// Null until the pointer's first event, and again after a scene unloads; the entry belongs to
// pointers_.
const PointerEventData* EventSystem::pointer(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : &it->second.data;
}

EventSystem::PointerState& EventSystem::State(int pointerId) {
  PointerState& s = pointers_[pointerId];
  s.data.pointerId = pointerId;
  return s;
}

// Hover covers the hit object and all its ancestors. Moving between two siblings sends exit to one
// and enter to the other, while their shared parent hears nothing.
void EventSystem::UpdateHover(PointerState& s, GameObject* hit) {
  std::vector<Ref<GameObject>> now;
  for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
    now.emplace_back(&t->gameObject());
  auto contains = [](const std::vector<Ref<GameObject>>& list, const Ref<GameObject>& o) {
    return std::find(list.begin(), list.end(), o) != list.end();
  };
  std::vector<Ref<GameObject>> left, entered;
  for (auto& o : s.hovered)
    if (o && !contains(now, o)) left.push_back(o);
  for (auto& o : now)
    if (!contains(s.hovered, o)) entered.push_back(o);
  // Stored before any handler runs, so the hover list is already current during the calls.
  s.hovered = std::move(now);
  PointerEventData& d = s.data;
  for (auto& o : left)
    Execute<PointerHandler>(o.Get(), [&](PointerHandler& h) { h.OnPointerExit(d); });
  // Outermost first, so a parent knows of the pointer before its child.
  for (auto it = entered.rbegin(); it != entered.rend(); ++it)
    Execute<PointerHandler>(it->Get(), [&](PointerHandler& h) { h.OnPointerEnter(d); });
}

void EventSystem::PointerDown(glm::vec2 screen, int pointerId, PointerButton button) {
  PointerState& s = State(pointerId);
  if (s.data.pressed) Release(s);  // a lost release: end the old press first
  PointerEventData& d = s.data;
  d.button = button;
  d.delta = glm::vec2(0.0f);
  d.position = screen;
  d.pressPosition = screen;
  d.pressed = true;
  d.dragging = false;
  d.eligibleForClick = true;
  GameObject* hit = RaycastTop(screen);
  d.pointerCurrentRaycast = hit;
  UpdateHover(s, hit);

  // The nearest handler up the chain takes the press, so pressing a label inside a button presses
  // the button. Only the topmost graphic's chain is searched; one without a handler still blocks
  // what lies beneath.
  GameObject* press = FindHandlerObject<PointerHandler>(hit);
  d.pointerPress = press;
  Execute<PointerHandler>(press, [&](PointerHandler& h) { h.OnPointerDown(d); });
  // Searched separately, so a button inside a scroll view can take the press while the scroll view
  // gets the drag.
  GameObject* drag = FindHandlerObject<DragHandler>(hit);
  d.pointerDrag = drag;
  Execute<DragHandler>(drag, [&](DragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void EventSystem::PointerMove(glm::vec2 screen, int pointerId) {
  PointerState& s = State(pointerId);
  PointerEventData& d = s.data;
  d.delta = screen - d.position;
  d.position = screen;
  GameObject* hit = RaycastTop(screen);
  d.pointerCurrentRaycast = hit;
  if (!d.pressed) {
    // Only a mouse hovers; a finger that is up is nowhere.
    if (pointerId == PointerEventData::kMousePointerId) UpdateHover(s, hit);
    return;
  }
  UpdateHover(s, hit);
  ProcessDrag(s);
}

void EventSystem::ProcessDrag(PointerState& s) {
  PointerEventData& d = s.data;
  GameObject* drag = d.pointerDrag.Get();
  if (!drag) return;
  if (!d.dragging) {
    // Straight-line distance from the press point, not the path travelled: with a threshold of 10,
    // an offset of (6, 8) has length 10 and starts the drag.
    if (glm::length(d.position - d.pressPosition) < dragThreshold) return;
    Execute<DragHandler>(drag, [&](DragHandler& h) { h.OnBeginDrag(d); });
    d.dragging = true;
  }
  GameObject* press = d.pointerPress.Get();
  // Clearing pointerPress makes this run once per gesture and keeps Release() from sending a
  // second OnPointerUp. An object that handles both press and drag keeps its press.
  if (press && press != drag) {
    // Another handler took the gesture: the press ends without a click.
    Execute<PointerHandler>(press, [&](PointerHandler& h) { h.OnPointerUp(d); });
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
  }
  // Looked up again because the handlers called above may have destroyed the drag object.
  if (GameObject* still = d.pointerDrag.Get())
    Execute<DragHandler>(still, [&](DragHandler& h) { h.OnDrag(d); });
}

void EventSystem::PointerUp(glm::vec2 screen, int pointerId) {
  PointerState& s = State(pointerId);
  PointerEventData& d = s.data;
  // A release without a press, such as one whose press was dropped by a scene unload, does
  // nothing.
  if (!d.pressed) return;
  d.delta = screen - d.position;
  d.position = screen;
  GameObject* hit = RaycastTop(screen);
  d.pointerCurrentRaycast = hit;
  // Comes before the hover update, so the pressed object hears up and click before any exit. It
  // judges the click by the raycast stored just above.
  Release(s);
  if (pointerId == PointerEventData::kMousePointerId)
    UpdateHover(s, hit);
  else
    UpdateHover(s, nullptr);  // a lifted finger leaves every element
}

void EventSystem::Release(PointerState& s) {
  PointerEventData& d = s.data;
  GameObject* press = d.pointerPress.Get();
  Execute<PointerHandler>(press, [&](PointerHandler& h) { h.OnPointerUp(d); });
  // Searched after OnPointerUp has run, so a handler disabled by that call gets no click.
  // Releasing over another child of the pressed object still counts, since both lead up to the
  // same handler.
  GameObject* clickTarget = FindHandlerObject<PointerHandler>(d.pointerCurrentRaycast.Get());
  if (press && d.eligibleForClick && press == clickTarget && d.pointerPress == press)
    Execute<PointerHandler>(press, [&](PointerHandler& h) { h.OnPointerClick(d); });
  if (d.dragging)
    Execute<DragHandler>(d.pointerDrag.Get(), [&](DragHandler& h) { h.OnEndDrag(d); });
  // Reset last, so the handlers above still see the press and drag as they were.
  d.pressed = false;
  d.dragging = false;
  d.eligibleForClick = false;
  d.pointerPress = nullptr;
  d.pointerDrag = nullptr;
}

// Down and up at one point: with no move between them, no drag can begin.
void EventSystem::Tap(glm::vec2 screen, int pointerId) {
  PointerDown(screen, pointerId);
  PointerUp(screen, pointerId);
}

void EventSystem::SceneUnloading(Engine& /*engine*/) {
  // Drops presses and hovers without sending up, end-drag or exit events.
  pointers_.clear();
}

}  // namespace cs
