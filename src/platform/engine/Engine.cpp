/*
 * Runs the frame and owns the scenes and subsystems that take part in it. Step calls subsystem and
 * component hooks in a fixed order, and its component passes walk lists that RefreshPassLists
 * rebuilds only after something marked them dirty. Objects made between BeginConstruction and the
 * outermost EndConstruction get their first hooks at that end. Destroy only files a request with
 * the object's scene, which Step sweeps late in the frame. Lookups try the active scene before the
 * persistent one, while the passes run the persistent scene first.
 */
#include "platform/engine/Engine.h"
#include "platform/engine/ComponentList.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Scene.h"

#include <atomic>

#include "platform/engine/EngineSubsystem.h"
#include "platform/engine/Log.h"

namespace cs {
// The ambient stream's seed is derived from the configured one, so the two streams differ yet both
// repeat for the same seed.
Engine::Engine(EngineConfig config)
    : config_(config),
      random_(config.seed),
      ambientRandom_(config.seed ^ 0x5deece66dULL),
      persistent_(std::make_unique<Scene>(*this, "DontDestroyOnLoad", -1)),
      active_(std::make_unique<Scene>(*this, "", -1)) {
  time_.SetFixedDeltaTime(config_.fixedDeltaTime);
  application_.SetOpensExternally(!config_.headless);
}

Engine::~Engine() {
  // Teardown hooks may still ask for subsystems, so the scenes go first. The lists cleared next
  // hold plain pointers into subsystems_ and are emptied before their owners are freed.
  Shutdown();
  subsystemByKind_.clear();
  beginFramers_.clear();
  fixedSteppers_.clear();
  renderers_.clear();
  endFramers_.clear();
  subsystems_.clear();
}

std::size_t Engine::NextSubsystemKind() {
  // One counter serves every engine in the process, so a type has the same slot in each. It is
  // atomic because first lookups may come from different threads.
  static std::atomic<std::size_t> next{0};
  return next++;
}

GameObject* Engine::CreateGameObject(std::string name, Transform* parent) {
  return active_->CreateGameObject(std::move(name), parent);
}

void Engine::NoteCreated(GameObject& object) {
  if (constructionDepth_ > 0) {
    object.underConstruction_ = true;
    constructed_.emplace_back(&object);
  }
}

void Engine::BeginConstruction() {
  ++constructionDepth_;
}

void Engine::EndConstruction() {
  if (constructionDepth_ == 0) return;
  // Only the outermost end goes on: at depth 2 the first call leaves 1 and returns, and the second
  // reaches 0 and delivers the hooks.
  if (--constructionDepth_ > 0) return;
  // Taken out before any hook runs, so a hook that builds more objects fills a fresh list instead
  // of changing the one being walked.
  auto built = std::move(constructed_);
  constructed_.clear();
  for (auto& ref : built)
    if (GameObject* o = ref.Get()) o->underConstruction_ = false;
  // A second loop, so every object of the batch has left construction before the first hook can
  // reach a sibling. Each reference is looked up again because an earlier hook may have removed
  // its object.
  for (auto& ref : built) {
    GameObject* o = ref.Get();
    if (!o) continue;
    // The size is read on each turn, since a hook may add components to this object.
    for (std::size_t i = 0; i < o->components_.size(); ++i) o->components_[i]->SyncState();
  }
}

void Engine::AbortConstruction() {
  constructionDepth_ = 0;
  constructed_.clear();
}

GameObject* Engine::Instantiate(const Prefab& prefab, Transform* parent) {
  BeginConstruction();
  GameObject* root = CreateGameObject(prefab.name, parent);
  try {
    if (prefab.build) prefab.build(*root);
  } catch (...) {
    // The depth must come back down when the builder throws, or objects created later would stay
    // held back. The half-built tree is then destroyed and the error passed on.
    EndConstruction();
    Destroy(root);
    throw;
  }
  EndConstruction();
  return root;
}

void Engine::Destroy(GameObject* object) {
  if (!object || object->IsPendingDestroy()) return;
  object->scene().RequestDestroy(*object);
}

void Engine::Destroy(Component* component) {
  if (!component || component->IsPendingDestroy()) return;
  component->gameObject().scene().RequestDestroy(*component);
}

void Engine::DontDestroyOnLoad(GameObject& object) {
  // The whole tree moves, so naming a child takes its parents and siblings along.
  GameObject& root = object.transform().root().gameObject();
  root.scene().MoveRootTo(root, *persistent_);
}

GameObject* Engine::Find(std::string_view name) {
  if (GameObject* o = active_->Find(name)) return o;
  return persistent_->Find(name);
}

GameObject* Engine::FindWithTag(std::string_view tag) {
  if (GameObject* o = active_->FindWithTag(tag)) return o;
  return persistent_->FindWithTag(tag);
}

namespace {
// What Scene::FindObjectOfType skips.
bool Findable(const Component& c, bool includeInactive) {
  return !c.IsPendingDestroy() && (includeInactive || c.gameObject().activeInHierarchy());
}
}  // namespace

// The result is the pointer `cast` made, already adjusted to the kind asked for. It may only be
// cast back to that kind, not to Component, whose address can differ when a class has several
// bases.
void* Engine::FindFirstObject(void* (*cast)(Component*), bool includeInactive) {
  for (Scene* scene : {active_.get(), persistent_.get()})
    for (Component* c : scene->components())
      if (Findable(*c, includeInactive))
        if (void* t = cast(c)) return t;
  return nullptr;
}

std::vector<void*> Engine::FindAllObjects(void* (*cast)(Component*), bool includeInactive) {
  std::vector<void*> out;
  for (Scene* scene : {active_.get(), persistent_.get()})
    for (Component* c : scene->components())
      if (Findable(*c, includeInactive))
        if (void* t = cast(c)) out.push_back(t);
  return out;
}

ComponentList& Engine::RegistryOfKind(std::size_t kind, std::unique_ptr<ComponentList> (*make)()) {
  // Growing the table moves only the owning pointers, so references to registries handed out
  // earlier stay valid.
  if (kind >= registries_.size()) registries_.resize(kind + 1);
  if (!registries_[kind]) registries_[kind] = make();
  return *registries_[kind];
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) {
  auto out = active_->FindGameObjectsWithTag(tag);
  for (GameObject* o : persistent_->FindGameObjectsWithTag(tag)) out.push_back(o);
  return out;
}

void Engine::EnlistSubsystem(EngineSubsystem& subsystem, std::uint8_t hooks) {
  if (hooks & EngineSubsystem::kBeginFrameHook) beginFramers_.push_back(&subsystem);
  if (hooks & EngineSubsystem::kFixedStepHook) fixedSteppers_.push_back(&subsystem);
  if (hooks & EngineSubsystem::kRenderHook) renderers_.push_back(&subsystem);
  if (hooks & EngineSubsystem::kEndFrameHook) endFramers_.push_back(&subsystem);
}

void Engine::RefreshPassLists() {
  if (!activeComponentsDirty_) return;
  // Cleared before the rebuild, so a change made by a later hook marks the lists again for the
  // next pass.
  activeComponentsDirty_ = false;
  activeComponents_.clear();
  earlyUpdaters_.clear();
  fixedUpdaters_.clear();
  updaters_.clear();
  lateUpdaters_.clear();
  starting_.clear();
  const bool presenting = presents();
  for (Scene* scene : {persistent_.get(), active_.get()})
    for (Component* c : scene->components_) {
      if (!c->enabledState_ || c->pendingDestroy_) continue;
      activeComponents_.push_back(c);
      if (!c->started_) starting_.push_back(c);
      auto hooks = static_cast<std::uint8_t>(c->hooks_ & ~c->skippedHooks_);
      // Without presentation a second mask applies: a component with Update and LateUpdate that
      // skips LateUpdate unless presenting enters only updaters_.
      if (!presenting) hooks = static_cast<std::uint8_t>(hooks & ~c->skippedUnlessPresenting_);
      if (hooks & Component::kEarlyUpdateHook) earlyUpdaters_.push_back(c);
      if (hooks & Component::kFixedUpdateHook) fixedUpdaters_.push_back(c);
      if (hooks & Component::kUpdateHook) updaters_.push_back(c);
      if (hooks & Component::kLateUpdateHook) lateUpdaters_.push_back(c);
    }
}

template <typename Fn>
void Engine::RunPass(const std::vector<Component*>& list, Fn&& fn) {
  // The lists are only rebuilt at the start of a pass, so hooks that enable,
  // disable or add components (those join at the next pass) leave them alone
  // while they are walked; nothing is freed before the end-of-frame sweep.
  for (std::size_t i = 0, n = list.size(); i < n; ++i) {
    Component* c = list[i];
    // Checked again at its turn, because an earlier hook in the same pass may have disabled or
    // destroyed it.
    if (c->enabledState_ && !c->pendingDestroy_) fn(*c);
  }
}

void Engine::Step(double realDelta) {
  if (realDelta < 0.0) realDelta = 0.0;
  time_.BeginFrame(realDelta, covered());
  clock_.Advance(realDelta);
  // Walked by index with the size read each time, so a subsystem may add another during its hook;
  // the new one is reached in the same loop.
  for (std::size_t i = 0; i < beginFramers_.size(); ++i) beginFramers_[i]->BeginFrame(*this);
  // Input read this frame reaches this frame's physics steps: the drivers
  // set the vehicles' controls here, before the steps, not in Update after.
  RefreshPassLists();
  RunPass(earlyUpdaters_, [](Component& c) {
    if (c.started_) c.EarlyUpdate();
  });

  // Fixed steps on scaled time; at time scale 0 none run.
  const double fixedDt = time_.fixedDeltaTime();
  fixedAccumulator_ += time_.deltaTime();
  int steps = 0;
  // With steps of 1/60 s, 0.040 s in the accumulator runs two steps and leaves about 0.0067 s for
  // the next frame. The tiny tolerance lets a sum that rounding left just short of a step still
  // count.
  while (fixedAccumulator_ + 1e-9 >= fixedDt && steps < config_.maxFixedStepsPerFrame) {
    fixedAccumulator_ -= fixedDt;
    ++steps;
    // Refreshed for each step, so a component enabled during one step takes part in the next, even
    // within this frame.
    RefreshPassLists();
    RunPass(fixedUpdaters_, [](Component& c) { c.FixedUpdate(); });
    for (std::size_t i = 0; i < fixedSteppers_.size(); ++i)
      fixedSteppers_[i]->FixedStep(*this, static_cast<float>(fixedDt));
  }
  // At the cap the remaining time is dropped: 0.5 s at 1/60 s asks for 30 steps, 8 run by default,
  // and the rest is not carried over.
  if (steps == config_.maxFixedStepsPerFrame) fixedAccumulator_ = 0.0;

  RefreshPassLists();
  if (!starting_.empty()) {
    RunPass(starting_, [](Component& c) {
      if (!c.started_) {
        // Set before the call, so Start is not repeated even if it throws.
        c.started_ = true;
        c.Start();
      }
    });
    // Disabled before their turn: they stay for the rebuild to find.
    std::erase_if(starting_, [](const Component* c) { return c->started_; });
  }
  RefreshPassLists();
  // A component first enabled by another's Start is already in this list but not started, so its
  // Update waits until its own Start next frame.
  RunPass(updaters_, [](Component& c) {
    if (c.started_) c.Update();
  });
  routines_.Tick();
  RefreshPassLists();
  RunPass(lateUpdaters_, [](Component& c) {
    if (c.started_) c.LateUpdate();
  });
  for (std::size_t i = 0; i < renderers_.size(); ++i) renderers_[i]->Render(*this);
  routines_.TickEndOfFrame();

  // Destruction may cascade (OnDestroy destroying more); bounded rounds.
  for (int round = 0; round < 16; ++round) {
    bool any = persistent_->SweepDestroyed();
    // The sweep stands left of the ||, so it runs even when the persistent scene already had
    // something to destroy.
    any = active_->SweepDestroyed() || any;
    if (!any) break;
  }
  scenes_.EndOfFrame();
  for (std::size_t i = 0; i < endFramers_.size(); ++i) endFramers_[i]->EndFrame(*this);
}

void Engine::ReplaceActiveScene(const std::string& name, int buildIndex) {
  // Subsystems hear of the unloading while the old scene's objects still exist. The lists are
  // marked dirty at the end because they still point at the old scene's components.
  for (auto& s : subsystems_) s->SceneUnloading(*this);
  active_->TearDown();
  active_ = std::make_unique<Scene>(*this, name, buildIndex);
  MarkActiveComponentsDirty();
}

void Engine::Shutdown() {
  if (shutDown_) return;
  // Set before the hooks, so a nested call, or the destructor's later one, does nothing.
  shutDown_ = true;
  RefreshPassLists();
  RunPass(activeComponents_, [](Component& c) { c.OnApplicationQuit(); });
  active_->TearDown();
  persistent_->TearDown();
  // Anything left (routines started by the last hooks) goes before the
  // subsystems, which the frames and conditions may still refer to.
  routines_.Clear();
}

void Engine::BeginBackground() {
  if (background_ || shutDown_) return;
  // Set before the hooks, so covered() is already true when they ask.
  background_ = true;
  Log::Info("the app went to the background: the game pauses and the store is flushed");
  RefreshPassLists();
  // Components go first, so what their pause hooks store is there when the subsystems flush.
  RunPass(activeComponents_, [](Component& c) { c.OnApplicationPause(true); });
  for (std::size_t i = 0; i < subsystems_.size(); ++i)
    subsystems_[i]->ApplicationPause(*this, true);
}

void Engine::EndBackground() {
  if (!background_) return;
  background_ = false;
  Log::Info("the app is back in the foreground");
  // Counts down from the last: three subsystems are told in the order 2, 1, 0.
  for (std::size_t i = subsystems_.size(); i-- > 0;) subsystems_[i]->ApplicationPause(*this, false);
  RefreshPassLists();
  RunPass(activeComponents_, [](Component& c) { c.OnApplicationPause(false); });
}

void Engine::Emit(std::string type, std::vector<EventField> fields) {
  if (!events_.active()) return;
  GameEvent e;
  e.type = std::move(type);
  e.frame = time_.frameCount();
  e.time = time_.unscaledTime();
  e.fields = std::move(fields);
  events_.Emit(std::move(e));
}

}  // namespace cs
