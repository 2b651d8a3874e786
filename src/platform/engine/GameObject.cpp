#include "platform/engine/GameObject.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"

namespace cs {

GameObject::GameObject(Scene& scene, std::string objectName)
    : name(std::move(objectName)), scene_(&scene), engine_(&scene.engine()), transform_(*this) {}

GameObject::~GameObject() = default;

Component* GameObject::Attach(std::unique_ptr<Component> c, std::uint8_t hooks) {
  Component* raw = c.get();
  raw->gameObject_ = this;
  raw->serial_ = engine().NextComponentSerial();
  raw->hooks_ = hooks;
  components_.push_back(std::move(c));
  scene_->RegisterComponent(raw);
  // Outside a build, Awake and OnEnable run now; inside one, at its end.
  if (!underConstruction_) raw->SyncState();
  return raw;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActivation();
}

void GameObject::OnParentChanged() {
  RefreshActivation();
  if (components_.empty() && transform_.children().empty()) return;  // a new object
  // The components to tell are taken first; each is checked again before its
  // call, as a hook may disable or destroy others.
  std::vector<GameObject*> subtree;
  CollectSubtree(subtree);
  std::vector<Ref<Component>> told;
  for (GameObject* o : subtree)
    for (auto& c : o->components_)
      if (c->isActiveAndEnabled()) told.emplace_back(c.get());
  for (auto& ref : told)
    if (Component* c = ref.Get(); c && c->isActiveAndEnabled()) c->OnTransformParentChanged();
}

void GameObject::CollectSubtree(std::vector<GameObject*>& out) {
  out.push_back(this);
  for (Transform* c : transform_.children()) c->gameObject().CollectSubtree(out);
}

void GameObject::RefreshActivation() {
  // First the flags of the whole subtree, so that hooks see a consistent
  // hierarchy; then the hooks, parents before children.
  std::vector<GameObject*> subtree;
  CollectSubtree(subtree);
  std::vector<Ref<GameObject>> changed;
  for (GameObject* o : subtree) {
    const Transform* p = o->transform_.parent();
    bool now = o->activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
    if (now != o->activeInHierarchy_) {
      o->activeInHierarchy_ = now;
      changed.emplace_back(o);
    }
  }
  for (auto& ref : changed) {
    GameObject* o = ref.Get();
    if (!o || o->underConstruction_) continue;
    // Hooks may add components; walk by index over the ones present now.
    for (std::size_t i = 0, n = o->components_.size(); i < n && i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      c->SyncState();
      if (!o->activeInHierarchy_) engine().routines().StopAll(*c);
    }
  }
}

}  // namespace cs
