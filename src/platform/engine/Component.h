#pragma once
// Base of every behaviour attached to a GameObject. The engine calls the hooks
// below in this order in a component's life:
//
//   Awake       once, when the object is first active in the hierarchy (for
//               objects built by a scene or a template: after the whole build,
//               so the builder's field values are in place)
//   OnEnable    each time it becomes active and enabled
//   Start       once, before its first Update
//   EarlyUpdate every frame after its first, once the devices are read and
//               before the physics steps: where input becomes a vehicle's
//               controls, so that this frame's steps use them
//   FixedUpdate every physics step; trigger hooks after each step
//   Update      every frame, then the routine pass, then
//   LateUpdate  every frame (the follow camera)
//   OnDisable   each time it stops being active and enabled
//   OnDestroy   once, at the end of the frame in which it was destroyed
//   OnApplicationQuit  on an orderly quit, before the scenes are torn down
//   OnApplicationPause(true) when the app goes to the background, (false)
//               when it comes back (Engine::BeginBackground), to the active
//               and enabled components
//
// and, while active and enabled, OnTransformParentChanged whenever the object
// or one of its parents is given another parent (see below).
//
// Deactivating the object stops the component's routines; disabling the
// component alone does not. A component belongs to its object; destruction
// happens at the end of the frame.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/EventField.h"
#include "platform/engine/Object.h"
#include "platform/engine/OverridesHook.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/RoutineScheduler.h"

namespace cs {

class Application;
class Collider;
class ComponentList;
class Engine;
class GameEvents;
class GameObject;
class PlayerPrefs;
class Random;
class Scene;
class SceneManager;
class Time;
class Transform;
struct AudioListenerState;
struct Prefab;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  Engine& engine() const;
  // The engine's preferences (PlayerPrefs::Of); defined beside PlayerPrefs.
  PlayerPrefs& prefs() const;
  const std::string& name() const;
  bool CompareTag(std::string_view tag) const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const { return enabledState_; }

  template <typename T>
  T* GetComponent() const;

  // The engine's services, as Engine offers them (see there), without the
  // whole Engine: a component's source includes the header of each type it
  // uses (Time.h, Random.h, SceneManager.h...). They live as long as the
  // engine.
  Time& time() const;
  Random& random() const;
  Random& ambientRandom() const;
  Application& application() const;
  SceneManager& sceneManager() const;
  AudioListenerState& audioListener() const;
  GameEvents& events() const;
  Scene& activeScene() const;
  Scene& persistentScene() const;
  bool presents() const;
  bool covered() const;
  void Emit(std::string type) const;
  void Emit(std::string type, std::vector<EventField> fields) const;
  GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr) const;
  void Destroy(GameObject* object) const;
  void Destroy(Component* component) const;
  void DontDestroyOnLoad(GameObject& object) const;
  GameObject* Find(std::string_view name) const;
  GameObject* FindWithTag(std::string_view tag) const;
  // Active scene first, then the persistent one, as Engine::FindObjectOfType.
  template <typename T>
  T* FindObjectOfType(bool includeInactive = false) const;
  template <typename T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

  // Engine-wide creation number: the order of every frame pass and registry.
  std::uint64_t serial() const { return serial_; }

  // Routines and delayed calls, owned by this component.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(const RoutineHandle& handle);
  void StopAllCoroutines();
  void Invoke(std::string name, float delaySeconds, std::function<void()> call);
  void InvokeRepeating(std::string name, float delaySeconds, float repeatSeconds,
                       std::function<void()> call);
  void CancelInvoke();
  void CancelInvoke(const std::string& name);
  bool IsInvoking() const;
  bool IsInvoking(const std::string& name) const;

  // Lifecycle hooks; see the order above.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void EarlyUpdate() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  // Trigger reports: `other` is the collider that overlaps a trigger of this
  // object (or the trigger this object's collider overlaps).
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  // The object, or one of its parents, was given another parent
  // (Transform::SetParent; the new parent's last child), so its place in the
  // hierarchy changed. Delivered to the active and enabled components of the
  // moved object and of everything below it, after the activation hooks the
  // move caused.
  virtual void OnTransformParentChanged() {}

  // The per-frame hooks a kind defines, so that each frame pass visits only
  // the components that do something in it. Worked out from the type by
  // GameObject::AddComponent.
  enum Hook : std::uint8_t {
    kFixedUpdateHook = 1,
    kUpdateHook = 2,
    kLateUpdateHook = 4,
    kEarlyUpdateHook = 8,
    kAllHooks = 15,
  };
  template <typename T>
  static constexpr std::uint8_t HooksOf();

  // When a component's frame pass leaves it out (see SkipHook).
  enum class HookSkip : std::uint8_t {
    Never,
    Always,
    // While the engine does not present (Engine::presents): what only a
    // drawn frame shows.
    UnlessPresenting,
  };

 protected:
  // Takes this component out of the pass of `hook` from the next pass on,
  // or back into it (Never), for a kind whose hook has nothing to do for a
  // while: the pass then does not visit it at all. Its place in the pass
  // (creation order) is kept for when it is back.
  void SkipHook(Hook hook, HookSkip when);

  // Registries (see Registered): called just before OnEnable and just after
  // OnDisable, whatever the kind does in those hooks.
  virtual void JoinRegistries() {}
  virtual void LeaveRegistries() {}
  // The engine's registry in slot `kind`, made by `make` on first use.
  ComponentList& RegistryOfKind(std::size_t kind, std::unique_ptr<ComponentList> (*make)()) const;

 private:
  friend class GameObject;
  friend class Scene;
  friend class Engine;

  // Brings the delivered hooks in line with the object's and component's
  // state: Awake when first active, then OnEnable / OnDisable as needed.
  void SyncState();
  // The lookups behind FindObjectOfType and FindObjectsOfType: `cast` is
  // dynamic_cast to the kind asked for, as a void pointer.
  using Cast = void* (*)(Component*);
  void* FindFirstObject(Cast cast, bool includeInactive) const;
  std::vector<void*> FindAllObjects(Cast cast, bool includeInactive) const;

  GameObject* gameObject_ = nullptr;
  std::uint64_t serial_ = 0;
  std::uint8_t hooks_ = kAllHooks;
  std::uint8_t skippedHooks_ = 0;             // left out of their passes
  std::uint8_t skippedUnlessPresenting_ = 0;  // the same, while not presenting
  bool enabled_ = true;
  bool awoken_ = false;
  bool enabledState_ = false;
  bool started_ = false;
  bool destroyed_ = false;
};

// A hook counts as defined when T or a class between it and Component
// overrides it; a redeclaration that is not public counts too.
template <typename T>
constexpr std::uint8_t Component::HooksOf() {
  using Pointer = void (Component::*)();
  std::uint8_t hooks = 0;
  if (CS_OVERRIDES_HOOK(T, EarlyUpdate, Pointer)) hooks |= kEarlyUpdateHook;
  if (CS_OVERRIDES_HOOK(T, FixedUpdate, Pointer)) hooks |= kFixedUpdateHook;
  if (CS_OVERRIDES_HOOK(T, Update, Pointer)) hooks |= kUpdateHook;
  if (CS_OVERRIDES_HOOK(T, LateUpdate, Pointer)) hooks |= kLateUpdateHook;
  return hooks;
}

template <typename T>
T* Component::FindObjectOfType(bool includeInactive) const {
  return static_cast<T*>(
      FindFirstObject([](Component* c) -> void* { return dynamic_cast<T*>(c); }, includeInactive));
}

template <typename T>
std::vector<T*> Component::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  for (void* t :
       FindAllObjects([](Component* c) -> void* { return dynamic_cast<T*>(c); }, includeInactive))
    out.push_back(static_cast<T*>(t));
  return out;
}

}  // namespace cs

// Component::GetComponent is defined in GameObject.h, which needs the whole
// Component class first.
#include "platform/engine/GameObject.h"
