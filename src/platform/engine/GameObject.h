#pragma once
// A named, tagged node of a scene with a Transform and owned components.
// Created by Scene::CreateGameObject (or Engine::CreateGameObject); its scene
// owns it. Destroy takes effect at the end of the frame.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace cs {

class Component;
class Engine;
class Scene;

class GameObject final : public Object {
 public:
  GameObject(Scene& scene, std::string objectName);
  ~GameObject() override;

  std::string name;
  // The label compared by exact string ("Player", "CheckPoint", ...).
  std::string tag = "Untagged";

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return *scene_; }
  Engine& engine() const { return *engine_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool CompareTag(std::string_view t) const { return tag == t; }

  template <typename T, typename... Args>
  T* AddComponent(Args&&... args);
  template <typename T>
  T* GetComponent() const;
  template <typename T>
  std::vector<T*> GetComponents() const;
  // This object first, then its descendants depth-first.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <typename T>
  T* GetComponentInParent() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // True while a scene or template build that made this object is running;
  // its components' Awake waits for the end of the build.
  bool underConstruction() const { return underConstruction_; }

 private:
  friend class Transform;
  friend class Scene;
  friend class Engine;
  friend class Component;

  Component* Attach(std::unique_ptr<Component> c, std::uint8_t hooks);
  void OnParentChanged();
  // Recomputes activeInHierarchy over the subtree, then syncs components.
  void RefreshActivation();
  void CollectSubtree(std::vector<GameObject*>& out);

  Scene* scene_;
  Engine* engine_;  // the scene's; kept here because hooks ask for it every frame
  Transform transform_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool underConstruction_ = false;
  std::vector<std::unique_ptr<Component>> components_;
};

template <typename T, typename... Args>
T* GameObject::AddComponent(Args&&... args) {
  auto c = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = c.get();
  Attach(std::move(c), Component::HooksOf<T>());
  return raw;
}

template <typename T>
T* GameObject::GetComponent() const {
  for (auto& c : components_)
    if (!c->IsPendingDestroy())
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (auto& c : components_)
    if (!c->IsPendingDestroy())
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (Transform* child : transform_.children())
    if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy_) return out;
  for (T* t : GetComponents<T>()) out.push_back(t);
  for (Transform* child : transform_.children())
    for (T* t : child->gameObject().GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
  return out;
}

template <typename T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (T* c = t->gameObject().GetComponent<T>()) return c;
  return nullptr;
}

inline Transform& Component::transform() const {
  return gameObject_->transform();
}
inline Engine& Component::engine() const {
  return gameObject_->engine();
}
inline const std::string& Component::name() const {
  return gameObject_->name;
}

template <typename T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}

}  // namespace cs
