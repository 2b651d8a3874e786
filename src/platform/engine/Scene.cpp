/*
 * Builds, looks up, moves and frees the game objects of a scene. Destruction has two phases: a
 * request only sets marks, and a later sweep runs the hooks, prunes the component lists and then
 * frees the objects. objects_ owns the objects, while components_ is a flat list of raw pointers
 * to the components those objects own, so the sweep prunes it before it frees them. Tearing down a
 * scene marks everything and runs that same sweep, in rounds.
 */
#include "platform/engine/Scene.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace cs {

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : engine_(engine), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
  // Children before parents keeps every Transform's parent valid while it
  // detaches; hooks were delivered by TearDown already (or never wanted).
  components_.clear();
  while (!objects_.empty()) objects_.pop_back();
}

// A parent decides the scene: the child is stored beside it even when this is called on another
// scene. Passing false to SetParent keeps the fresh local values, so they are read relative to the
// parent.
GameObject* Scene::CreateGameObject(std::string name, Transform* parent) {
  Scene& target = parent ? parent->gameObject().scene() : *this;
  auto object = std::make_unique<GameObject>(target, std::move(name));
  GameObject* raw = object.get();
  target.objects_.push_back(std::move(object));
  if (parent) raw->transform().SetParent(parent, false);
  engine_.NoteCreated(*raw);
  return raw;
}

// Inactive roots are included here, unlike in the lookups by name and tag below.
std::vector<GameObject*> Scene::rootObjects() const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (!o->transform().parent() && !o->IsPendingDestroy()) out.push_back(o.get());
  return out;
}

GameObject* Scene::Find(std::string_view name) const {
  for (auto& o : objects_)
    if (!o->IsPendingDestroy() && o->activeInHierarchy() && o->name == name) return o.get();
  return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
  for (auto& o : objects_)
    if (!o->IsPendingDestroy() && o->activeInHierarchy() && o->tag == tag) return o.get();
  return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (!o->IsPendingDestroy() && o->activeInHierarchy() && o->tag == tag) out.push_back(o.get());
  return out;
}

// Components are marked along with their objects because the sweep picks what to retire by the
// component's own mark, not by its object's.
void Scene::RequestDestroy(GameObject& object) {
  std::vector<GameObject*> subtree;
  object.CollectSubtree(subtree);
  for (GameObject* o : subtree) {
    o->pendingDestroy_ = true;
    for (auto& c : o->components_) c->pendingDestroy_ = true;
  }
  hasPendingDestroy_ = true;
}

void Scene::RequestDestroy(Component& component) {
  component.pendingDestroy_ = true;
  hasPendingDestroy_ = true;
}

// destroyed_ is set before any hook runs, so a second call for the same component returns at once.
// OnDisable runs only if the component was enabled and OnDestroy only if it was awoken; one that
// never awoke gets no OnDestroy.
void Scene::RetireComponent(Component& c) {
  if (c.destroyed_) return;
  c.destroyed_ = true;
  c.engine().routines().StopAll(c);
  c.engine().routines().CancelInvoke(c, std::nullopt);
  if (c.enabledState_) {
    c.enabledState_ = false;
    c.OnDisable();
    c.LeaveRegistries();
  }
  c.engine().MarkActiveComponentsDirty();
  if (c.awoken_) c.OnDestroy();
  // Its routines' frames and conditions go now, while the component and
  // everything they refer to is whole (not at the next routine pass, which
  // an engine teardown never reaches). Stopped above, so none resumed during
  // the hooks.
  c.engine().routines().ReleaseOwner(c);
}

bool Scene::SweepDestroyed() {
  if (!hasPendingDestroy_) return false;
  // Cleared before the hooks run, so that a request made inside a hook sets it again and the next
  // sweep does not return early.
  hasPendingDestroy_ = false;
  engine_.MarkActiveComponentsDirty();
  // Hooks first, for everything marked; they may mark more (swept next round).
  std::vector<Component*> dying;
  // Collected into a separate list because RegisterComponent appends to components_, which would
  // invalidate a loop over it while hooks run.
  for (Component* c : components_)
    if (c->pendingDestroy_ && !c->destroyed_) dying.push_back(c);
  for (Component* c : dying) RetireComponent(*c);

  // This must come before the owning lists are pruned: the test reads destroyed_ through the raw
  // pointer.
  components_.erase(std::remove_if(components_.begin(), components_.end(),
                                   [](Component* c) { return c->destroyed_; }),
                    components_.end());
  for (auto& o : objects_) {
    auto& list = o->components_;
    list.erase(std::remove_if(list.begin(), list.end(), [](auto& c) { return c->destroyed_; }),
               list.end());
  }
  // Free dead objects, deepest first so parents outlive their children.
  std::vector<std::unique_ptr<GameObject>> dead;
  // The move leaves a null slot in objects_, which the next statement removes before anything else
  // walks the list.
  for (auto& o : objects_)
    if (o->pendingDestroy_) dead.push_back(std::move(o));
  objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
  // A root has depth 0, its child 1, a grandchild 2. All the dead objects are still allocated
  // during the sort, so the parent links can be followed.
  auto depth = [](const GameObject& g) {
    int d = 0;
    for (const Transform* t = g.transform().parent(); t; t = t->parent()) ++d;
    return d;
  };
  std::stable_sort(dead.begin(), dead.end(),
                   [&](const auto& a, const auto& b) { return depth(*a) > depth(*b); });
  dead.clear();
  return true;
}

void Scene::TearDown() {
  for (auto& o : objects_) {
    o->pendingDestroy_ = true;
    for (auto& c : o->components_) c->pendingDestroy_ = true;
  }
  hasPendingDestroy_ = true;
  // Hooks may create or destroy more; repeat until the scene is empty.
  for (int round = 0; round < 16 && !objects_.empty(); ++round) {
    // Marked afresh in each round, since an object created by a hook in the round before carries
    // no mark. The limit of 16 rounds ends the loop even if hooks keep creating objects.
    for (auto& o : objects_) {
      o->pendingDestroy_ = true;
      for (auto& c : o->components_) c->pendingDestroy_ = true;
    }
    hasPendingDestroy_ = true;
    SweepDestroyed();
  }
}

void Scene::MoveRootTo(GameObject& root, Scene& other) {
  if (&other == this) return;
  engine_.MarkActiveComponentsDirty();
  std::vector<GameObject*> subtree;
  root.CollectSubtree(subtree);
  for (GameObject* o : subtree) {
    auto it =
        std::find_if(objects_.begin(), objects_.end(), [o](const auto& p) { return p.get() == o; });
    if (it == objects_.end()) continue;
    // Moving the unique_ptr leaves the object at its address, so pointers to it stay valid. The
    // early return for the same scene matters here: appending to the list that `it` points into
    // could invalidate it.
    other.objects_.push_back(std::move(*it));
    objects_.erase(it);
    o->scene_ = &other;
    for (auto& c : o->components_) {
      components_.erase(std::remove(components_.begin(), components_.end(), c.get()),
                        components_.end());
      other.components_.push_back(c.get());
    }
  }
}

}  // namespace cs
