#include "platform/ui/UiServer.h"

#include <algorithm>
#include <memory>
#include <tuple>
#include <unordered_map>

#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace cs {

namespace {

// Where a graphic stands in the canvas trees, read from its parent chain.
struct Place {
  Graphic* graphic = nullptr;
  const Canvas* drawRoot = nullptr;  // null: not drawn
  int drawSort = 0;
  std::uint64_t drawSerial = 0;
  const Canvas* hitRoot = nullptr;  // null: not hit
  int hitSort = 0;
  std::uint64_t hitSerial = 0;
  // Child indices from the top of the hierarchy down to the graphic's
  // object, then its index among the object's components: in hierarchy
  // order, a prefix (an object's own components) comes first.
  std::vector<std::uint32_t> path;
  std::uint32_t component = 0;
};

std::uint32_t IndexIn(const std::vector<Transform*>& children, const Transform* child) {
  const auto it = std::find(children.begin(), children.end(), child);
  return static_cast<std::uint32_t>(it - children.begin());
}

}  // namespace

UiServer& UiServer::Of(Engine& engine) {
  return engine.GetOrAddSubsystem<UiServer>(engine);
}

UiServer* UiServer::Find(Engine& engine) {
  return engine.GetSubsystem<UiServer>();
}

void UiServer::SetScreenSize(glm::vec2 pixels) {
  if (pixels.x > 0.0f && pixels.y > 0.0f) screenSize_ = pixels;
}

void UiServer::Join(Graphic& graphic) {
  if (graphic.serverSlot_ != Graphic::kNoSlot) return;
  graphic.serverSlot_ = graphics_.size();
  graphics_.push_back(&graphic);
  ++changeStamp_;
}

void UiServer::Leave(Graphic& graphic) {
  const std::size_t slot = graphic.serverSlot_;
  if (slot == Graphic::kNoSlot || slot >= graphics_.size() || graphics_[slot] != &graphic) return;
  graphics_[slot] = graphics_.back();
  graphics_[slot]->serverSlot_ = slot;
  graphics_.pop_back();
  graphic.serverSlot_ = Graphic::kNoSlot;
  ++changeStamp_;
}

void UiServer::Join(Button& button) {
  if (std::find(buttons_.begin(), buttons_.end(), &button) != buttons_.end()) return;
  buttons_.push_back(&button);
  ++changeStamp_;
}

void UiServer::Leave(Button& button) {
  const auto it = std::find(buttons_.begin(), buttons_.end(), &button);
  if (it == buttons_.end()) return;
  *it = buttons_.back();
  buttons_.pop_back();
  ++changeStamp_;
}

const std::vector<UiServer::DrawItem>& UiServer::drawList() {
  Refresh();
  return drawList_;
}

const std::vector<UiServer::HitItem>& UiServer::hitList() {
  Refresh();
  return hitList_;
}

bool UiServer::FieldsChanged() const {
  for (const CanvasSeen& seen : canvasesSeen_) {
    const Canvas* c = seen.canvas.Get();
    if (!c || c->sortOrder != seen.sortOrder || c->overrideSorting != seen.overrideSorting)
      return true;
  }
  for (const ButtonSeen& seen : buttonsSeen_)
    if (seen.button->targetGraphic.Get() != seen.target) return true;
  return false;
}

void UiServer::Refresh() {
  // Only while no member left since the rebuild do the kept pointers hold.
  if (builtStamp_ == changeStamp_ && FieldsChanged()) ++changeStamp_;
  if (builtStamp_ != changeStamp_) Rebuild();
}

void UiServer::Rebuild() {
  builtStamp_ = changeStamp_;
  ++rebuilds_;
  canvasesSeen_.clear();
  auto see = [&](Canvas* c) {
    for (const CanvasSeen& s : canvasesSeen_)
      if (s.canvas.Get() == c) return;
    canvasesSeen_.push_back({c, c->sortOrder, c->overrideSorting});
  };

  std::vector<Place> places;
  places.reserve(graphics_.size());
  std::vector<Canvas*> chain;  // the canvases above a graphic, nearest first
  for (Graphic* g : graphics_) {
    Place p;
    p.graphic = g;
    const GameObject& object = g->gameObject();
    const auto& components = object.components();
    for (std::size_t i = 0; i < components.size(); ++i)
      if (components[i].get() == g) p.component = static_cast<std::uint32_t>(i);
    chain.clear();
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
      if (const Transform* up = t->parent()) p.path.push_back(IndexIn(up->children(), t));
      if (Canvas* c = t->gameObject().GetComponent<Canvas>()) {
        chain.push_back(c);
        see(c);
      }
    }
    std::reverse(p.path.begin(), p.path.end());
    if (!chain.empty()) {
      // The topmost canvas is the root; a nested one that sorts on its own
      // and is live draws what is below it at its own order.
      Canvas* root = chain.back();
      for (std::size_t i = 0; i + 1 < chain.size() && !p.drawRoot; ++i)
        if (chain[i]->overrideSorting && chain[i]->isActiveAndEnabled()) p.drawRoot = chain[i];
      if (!p.drawRoot && root->isActiveAndEnabled()) p.drawRoot = root;
      if (p.drawRoot) {
        p.drawSort = p.drawRoot->sortOrder;
        p.drawSerial = p.drawRoot->serial();
      }
      if (root->isActiveAndEnabled()) {
        p.hitRoot = root;
        p.hitSerial = root->serial();
        // The nearest canvas's sort order: its own when it sorts on its own
        // (enabled or not), else the one above's, up to the root's.
        const Canvas* sorting = root;
        for (Canvas* c : chain)
          if (c->overrideSorting) {
            sorting = c;
            break;
          }
        p.hitSort = sorting->sortOrder;
      }
    }
    places.push_back(std::move(p));
  }

  // Tints: a button's target graphic, or the graphic on its object; of two
  // buttons on one graphic, the one made later.
  std::vector<Button*> buttons = buttons_;
  std::sort(buttons.begin(), buttons.end(),
            [](const Button* a, const Button* b) { return a->serial() < b->serial(); });
  std::unordered_map<const Graphic*, const Button*> tints;
  buttonsSeen_.clear();
  for (const Button* b : buttons) {
    const Graphic* target = b->targetGraphic.Get();
    buttonsSeen_.push_back({b, target});
    if (!target) target = b->GetComponent<Graphic>();
    if (target) tints[target] = b;
  }

  std::vector<const Place*> order;
  order.reserve(places.size());
  for (const Place& p : places)
    if (p.drawRoot) order.push_back(&p);
  std::sort(order.begin(), order.end(), [](const Place* a, const Place* b) {
    return std::tie(a->drawSort, a->drawSerial, a->path, a->component) <
           std::tie(b->drawSort, b->drawSerial, b->path, b->component);
  });
  drawList_.clear();
  for (const Place* p : order) {
    const auto tint = tints.find(p->graphic);
    drawList_.push_back({p->graphic, dynamic_cast<const Image*>(p->graphic),
                         dynamic_cast<const Text*>(p->graphic), p->drawRoot,
                         tint == tints.end() ? nullptr : tint->second});
  }

  order.clear();
  for (const Place& p : places)
    if (p.hitRoot) order.push_back(&p);
  std::sort(order.begin(), order.end(), [](const Place* a, const Place* b) {
    // Higher first on every key but the component, which keeps its order.
    return std::tie(b->hitSort, b->hitSerial, b->path, a->component) <
           std::tie(a->hitSort, a->hitSerial, a->path, b->component);
  });
  hitList_.clear();
  for (const Place* p : order) hitList_.push_back({p->graphic, p->hitRoot});
}

}  // namespace cs
