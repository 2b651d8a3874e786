#pragma once
// A scene: the objects built by one scene builder, or the persistent scene
// that holds objects kept alive across loads. Owns its objects; keeps its
// components in creation order, which is the order of every frame pass.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/GameObject.h"

namespace cs {

class Engine;

class Scene {
 public:
  Scene(Engine& engine, std::string name, int buildIndex);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  Engine& engine() const { return engine_; }

  // A new object in this scene; under `parent` when given (its local layout
  // is then relative to the parent).
  GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);

  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  std::vector<GameObject*> rootObjects() const;
  const std::vector<Component*>& components() const { return components_; }

  // Lookups skip objects waiting for destruction, and inactive ones unless
  // asked. "First" is creation order.
  template <typename T>
  T* FindObjectOfType(bool includeInactive = false) const;
  template <typename T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
  GameObject* Find(std::string_view name) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;

 private:
  friend class Engine;
  friend class GameObject;
  friend class SceneManager;

  void RegisterComponent(Component* c) { components_.push_back(c); }
  // Marks the subtree; the sweep at the end of the frame removes it.
  void RequestDestroy(GameObject& object);
  void RequestDestroy(Component& component);
  // Delivers OnDisable / OnDestroy to what was marked, then frees it.
  // Returns whether anything was freed (hooks may mark more).
  bool SweepDestroyed();
  // Every object goes, with its hooks: used by scene switches and shutdown.
  void TearDown();
  // Moves a root object and its subtree to another scene.
  void MoveRootTo(GameObject& root, Scene& other);
  static void RetireComponent(Component& c);

  Engine& engine_;
  std::string name_;
  int buildIndex_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;
  bool hasPendingDestroy_ = false;
};

template <typename T>
T* Scene::FindObjectOfType(bool includeInactive) const {
  for (Component* c : components_) {
    if (c->IsPendingDestroy()) continue;
    if (!includeInactive && !c->gameObject().activeInHierarchy()) continue;
    if (auto* t = dynamic_cast<T*>(c)) return t;
  }
  return nullptr;
}

template <typename T>
std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  for (Component* c : components_) {
    if (c->IsPendingDestroy()) continue;
    if (!includeInactive && !c->gameObject().activeInHierarchy()) continue;
    if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
  }
  return out;
}

}  // namespace cs
