#include "platform/ui/UiFocus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiServer.h"

namespace cs {

namespace {

bool Contains(const std::vector<Ref<Button>>& list, const Button* b) {
  return std::any_of(list.begin(), list.end(), [b](const Ref<Button>& r) { return r.Get() == b; });
}

bool IsSelfOrChild(const GameObject* hit, const GameObject& owner) {
  for (const Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
    if (&t->gameObject() == &owner) return true;
  return false;
}

// The gap between two spans along one axis: 0 when they overlap.
float Gap(float minA, float maxA, float minB, float maxB) {
  return std::max({0.0f, minB - maxA, minA - maxB});
}

}  // namespace

UiFocus& UiFocus::Of(Engine& engine) {
  return engine.GetOrAddSubsystem<UiFocus>(engine);
}

UiFocus* UiFocus::Find(Engine& engine) {
  return engine.GetSubsystem<UiFocus>();
}

Rect UiFocus::ScreenRectOf(const Button& b) {
  const auto* rt = b.GetComponent<RectTransform>();
  return rt ? rt->screenRect() : Rect{};
}

bool UiFocus::CanReach(const Button& b) const {
  if (!b.focusable || !b.IsInteractable() || b.IsPendingDestroy() ||
      b.gameObject().IsPendingDestroy())
    return false;
  const Rect r = ScreenRectOf(b);
  if (r.size.x < 1.0f || r.size.y < 1.0f) return false;
  const EventSystem& events = EventSystem::Ensure(engine_);
  // The centre first; a label or an icon drawn over it can hide the centre,
  // so points near the corners count too.
  const glm::vec2 c = r.center(), q = r.size * 0.3f;
  const glm::vec2 points[] = {c, c + glm::vec2(-q.x, q.y), c + q, c - q, c + glm::vec2(q.x, -q.y)};
  // Only what is on the screen: a panel parked off it (to slide in later)
  // is no more reachable than it is visible.
  const Rect screen{{0.0f, 0.0f}, UiServer::Of(engine_).screenSize()};
  for (glm::vec2 p : points)
    if (screen.Contains(p) && IsSelfOrChild(events.RaycastTop(p), b.gameObject())) return true;
  return false;
}

std::vector<Button*> UiFocus::Reachable() const {
  struct Entry {
    Button* button;
    Rect rect;
  };
  std::vector<Entry> all;
  for (Button* b : engine_.registry<Button>().live())
    if (CanReach(*b)) all.push_back({b, ScreenRectOf(*b)});
  // Rows from the top down, each left to right.
  std::stable_sort(all.begin(), all.end(),
                   [](const Entry& a, const Entry& b) { return a.rect.max().y > b.rect.max().y; });
  std::vector<Button*> out;
  out.reserve(all.size());
  std::size_t i = 0;
  while (i < all.size()) {
    const Rect& head = all[i].rect;
    std::size_t j = i + 1;
    while (j < all.size() && all[j].rect.center().y >= head.min.y) ++j;
    std::stable_sort(all.begin() + static_cast<std::ptrdiff_t>(i),
                     all.begin() + static_cast<std::ptrdiff_t>(j),
                     [](const Entry& a, const Entry& b) { return a.rect.min.x < b.rect.min.x; });
    for (std::size_t k = i; k < j; ++k) out.push_back(all[k].button);
    i = j;
  }
  return out;
}

void UiFocus::Remember(Button* b) {
  if (!b) return;
  // For scripts that drive the menus by keys, and for reading a session.
  if (!history_.empty() && history_.back().Get() != b) Log::Info("focus: {}", b->gameObject().name);
  if (history_.empty()) Log::Info("focus: {}", b->gameObject().name);
  std::erase_if(history_, [b](const Ref<Button>& r) { return !r || r.Get() == b; });
  history_.emplace_back(b);
  if (history_.size() > kHistory) history_.erase(history_.begin());
}

void UiFocus::Refresh() {
  const std::vector<Button*> now = Reachable();
  auto reachable = [&](const Button* b) {
    return b && std::find(now.begin(), now.end(), b) != now.end();
  };
  // A main action that has just appeared takes the focus even where the
  // old one is still there: a screen that slides in over part of another,
  // a button that shows once its screen has settled.
  Button* appeared = nullptr;
  for (Button* b : now)
    if (b->focusFirst && !Contains(lastReachable_, b) && b != focused_.Get() &&
        (!appeared || b->serial() > appeared->serial()))
      appeared = b;
  if (appeared && reachable(focused_.Get()) && !lastReachable_.empty()) {
    focused_ = appeared;
    Remember(appeared);
  }
  if (!reachable(focused_.Get())) {
    Button* pick = nullptr;
    // A control focused before that has just come back.
    for (auto it = history_.rbegin(); it != history_.rend() && !pick; ++it)
      if (reachable(it->Get()) && !Contains(lastReachable_, it->Get())) pick = it->Get();
    // A main action that has just appeared, the one made last.
    if (!pick) {
      for (Button* b : now)
        if (b->focusFirst && !Contains(lastReachable_, b) &&
            (!pick || b->serial() > pick->serial()))
          pick = b;
    }
    for (auto it = history_.rbegin(); it != history_.rend() && !pick; ++it)
      if (reachable(it->Get())) pick = it->Get();
    for (Button* b : now)
      if (!pick && b->focusFirst) pick = b;
    if (!pick && !now.empty()) pick = now.front();
    focused_ = pick;
    Remember(pick);
  }
  lastReachable_.assign(now.begin(), now.end());
}

bool UiFocus::Focus(Button& button) {
  if (!CanReach(button)) return false;
  focused_ = &button;
  Remember(&button);
  return true;
}

void UiFocus::Navigate(Move move) {
  Refresh();
  const bool wasShown = ringShown_;
  ringShown_ = true;
  Button* from = focused_.Get();
  // The first key press shows where the focus is before it moves it.
  if (!from || !wasShown) return;
  const std::vector<Button*> order = Reachable();
  if (order.size() < 2) return;
  Button* to = nullptr;
  if (move == Move::Next || move == Move::Previous) {
    auto at = std::find(order.begin(), order.end(), from);
    const auto n = static_cast<std::ptrdiff_t>(order.size());
    const std::ptrdiff_t i = at == order.end() ? 0 : at - order.begin();
    to = order[static_cast<std::size_t>((i + (move == Move::Next ? 1 : n - 1)) % n)];
  } else {
    const Rect a = ScreenRectOf(*from);
    float best = std::numeric_limits<float>::max();
    for (Button* b : order) {
      if (b == from) continue;
      const Rect r = ScreenRectOf(*b);
      const glm::vec2 d = r.center() - a.center();
      // Along the move (screen y grows upwards) and across it.
      float along = 0.0f, across = 0.0f;
      switch (move) {
        case Move::Up:
          along = d.y;
          across = Gap(a.min.x, a.max().x, r.min.x, r.max().x);
          break;
        case Move::Down:
          along = -d.y;
          across = Gap(a.min.x, a.max().x, r.min.x, r.max().x);
          break;
        case Move::Left:
          along = -d.x;
          across = Gap(a.min.y, a.max().y, r.min.y, r.max().y);
          break;
        case Move::Right:
          along = d.x;
          across = Gap(a.min.y, a.max().y, r.min.y, r.max().y);
          break;
        default:
          break;
      }
      if (along <= 1.0f) continue;
      // A control in line (overlapping across the move) first, the nearest
      // of them; else the nearest by a distance that weighs straying twice.
      const float score = across <= 0.0f ? along : 1.0e6f + std::hypot(along, 2.0f * across);
      if (score < best) {
        best = score;
        to = b;
      }
    }
  }
  if (to) {
    focused_ = to;
    Remember(to);
  }
}

bool UiFocus::Submit() {
  Refresh();
  Button* b = focused_.Get();
  if (!b) return false;
  ringShown_ = true;
  Log::Info("focus: pressed {}", b->gameObject().name);
  b->Press();
  return true;
}

bool UiFocus::Back() {
  Button* pick = nullptr;
  for (Button* b : engine_.registry<Button>().live())
    if (b->backAction && CanReach(*b) && (!pick || b->serial() > pick->serial())) pick = b;
  if (!pick) return false;
  Log::Info("focus: back {}", pick->gameObject().name);
  pick->Press();
  return true;
}

std::optional<Rect> UiFocus::ringRect() const {
  const Button* b = focused_.Get();
  if (!ringShown_ || !b || !b->IsInteractable()) return std::nullopt;
  return ScreenRectOf(*b);
}

}  // namespace cs
