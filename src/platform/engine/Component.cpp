/*
 * Turns changes of a component's state into lifecycle hooks, and forwards its other requests to
 * the engine that its object belongs to. SetEnabled only records the wish; SyncState compares what
 * is wanted with what was last delivered and calls the hooks that close the gap. Routines and
 * delayed calls go to the engine's scheduler with this component as their owner. The forwarding
 * calls need a component already attached to an object.
 */
#include "platform/engine/Component.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"

namespace cs {

bool Component::CompareTag(std::string_view tag) const {
  return gameObject_->CompareTag(tag);
}

Time& Component::time() const {
  return engine().time();
}
Random& Component::random() const {
  return engine().random();
}
Random& Component::ambientRandom() const {
  return engine().ambientRandom();
}
Application& Component::application() const {
  return engine().application();
}
SceneManager& Component::sceneManager() const {
  return engine().sceneManager();
}
AudioListenerState& Component::audioListener() const {
  return engine().audioListener();
}
GameEvents& Component::events() const {
  return engine().events();
}
Scene& Component::activeScene() const {
  return engine().activeScene();
}
Scene& Component::persistentScene() const {
  return engine().persistentScene();
}
bool Component::presents() const {
  return engine().presents();
}
bool Component::covered() const {
  return engine().covered();
}
void Component::Emit(std::string type) const {
  engine().Emit(std::move(type));
}
void Component::Emit(std::string type, std::vector<EventField> fields) const {
  engine().Emit(std::move(type), std::move(fields));
}
GameObject* Component::Instantiate(const Prefab& prefab, Transform* parent) const {
  return engine().Instantiate(prefab, parent);
}
void Component::Destroy(GameObject* object) const {
  engine().Destroy(object);
}
void Component::Destroy(Component* component) const {
  engine().Destroy(component);
}
void Component::DontDestroyOnLoad(GameObject& object) const {
  engine().DontDestroyOnLoad(object);
}
GameObject* Component::Find(std::string_view name) const {
  return engine().Find(name);
}
GameObject* Component::FindWithTag(std::string_view tag) const {
  return engine().FindWithTag(tag);
}

ComponentList& Component::RegistryOfKind(std::size_t kind,
                                         std::unique_ptr<ComponentList> (*make)()) const {
  return engine().RegistryOfKind(kind, make);
}

// The pointer that comes back is the one `cast` made from a T*, so the template in the header can
// turn it back into T* exactly, even where T has several bases.
void* Component::FindFirstObject(Cast cast, bool includeInactive) const {
  return engine().FindFirstObject(cast, includeInactive);
}
std::vector<void*> Component::FindAllObjects(Cast cast, bool includeInactive) const {
  return engine().FindAllObjects(cast, includeInactive);
}

// On an inactive object, or one still under construction, this changes the flag alone; OnEnable
// follows when a later SyncState finds the object active.
void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  SyncState();
}

// The two masks exclude each other for a hook: setting one clears its bit in the other, and Never
// clears both. For kUpdateHook (2) with both masks at 0, Always gives 2 and 0, and a later
// UnlessPresenting gives 0 and 2.
void Component::SkipHook(Hook hook, HookSkip when) {
  const auto always = static_cast<std::uint8_t>(when == HookSkip::Always ? skippedHooks_ | hook
                                                                         : skippedHooks_ & ~hook);
  const auto unlessPresenting = static_cast<std::uint8_t>(when == HookSkip::UnlessPresenting
                                                              ? skippedUnlessPresenting_ | hook
                                                              : skippedUnlessPresenting_ & ~hook);
  if (always == skippedHooks_ && unlessPresenting == skippedUnlessPresenting_) return;
  skippedHooks_ = always;
  skippedUnlessPresenting_ = unlessPresenting;
  // A component not yet attached, as in its constructor, has no engine to tell; the masks are
  // simply kept.
  if (gameObject_) engine().MarkActiveComponentsDirty();
}

void Component::SyncState() {
  // Nothing is delivered during a build, so Awake can't run before the builder has set the fields.
  if (destroyed_ || !gameObject_ || gameObject_->underConstruction_) return;
  // Awake depends on the object alone: a disabled component on an active object still gets it, but
  // no OnEnable.
  if (gameObject_->activeInHierarchy() && !awoken_) {
    // Set before the call, so that a SyncState started from inside Awake doesn't run Awake again.
    awoken_ = true;
    Awake();
  }
  // Worked out after Awake, which may have disabled the component or deactivated its object;
  // OnEnable is then left out.
  const bool want = gameObject_->activeInHierarchy() && enabled_ && !pendingDestroy_ && awoken_;
  if (want && !enabledState_) {
    // The state changes before the hooks run, so a SetEnabled(false) inside OnEnable finds it true
    // and delivers the matching OnDisable.
    enabledState_ = true;
    engine().MarkActiveComponentsDirty();
    JoinRegistries();
    OnEnable();
  } else if (!want && enabledState_) {
    enabledState_ = false;
    engine().MarkActiveComponentsDirty();
    OnDisable();
    // Leaving comes last, mirroring the way in, so the component is still registered while its
    // OnDisable runs.
    LeaveRegistries();
  }
}

RoutineHandle Component::StartCoroutine(Routine routine) {
  return engine().routines().Start(*this, std::move(routine));
}
void Component::StopCoroutine(const RoutineHandle& handle) {
  engine().routines().Stop(handle);
}
void Component::StopAllCoroutines() {
  engine().routines().StopAll(*this);
}

void Component::Invoke(std::string name, float delaySeconds, std::function<void()> call) {
  // The repeat interval of 0 is what sets a single call apart from InvokeRepeating, which uses the
  // same scheduler entry.
  engine().routines().Invoke(*this, std::move(name), delaySeconds, 0.0f, std::move(call));
}
void Component::InvokeRepeating(std::string name, float delaySeconds, float repeatSeconds,
                                std::function<void()> call) {
  engine().routines().Invoke(*this, std::move(name), delaySeconds, repeatSeconds, std::move(call));
}
void Component::CancelInvoke() {
  engine().routines().CancelInvoke(*this, std::nullopt);
}
void Component::CancelInvoke(const std::string& name) {
  engine().routines().CancelInvoke(*this, name);
}
bool Component::IsInvoking() const {
  return engine().routines().IsInvoking(*this, std::nullopt);
}
bool Component::IsInvoking(const std::string& name) const {
  return engine().routines().IsInvoking(*this, name);
}

}  // namespace cs
