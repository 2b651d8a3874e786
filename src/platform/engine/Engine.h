#pragma once
// The engine: owns the clock, the random source, the scenes, the routine
// scheduler and the subsystems, and runs one frame per Step. Headless and
// deterministic when stepped with a fixed frame time and a seeded source.
//
// One frame, in order:
//   1. the clock advances (scaled by the time scale read now; held while the
//      game is covered) and the wall clock by the unscaled frame time;
//      subsystems' BeginFrame (input, ad notices)
//   2. EarlyUpdate of started components (input to vehicle controls)
//   3. fixed steps on scaled time: components' FixedUpdate, then subsystems'
//      FixedStep (physics and its trigger reports); none at time scale 0
//   4. Start for components that have not started
//   5. Update
//   6. the routine pass: routines whose wait is over, delayed calls due
//   7. LateUpdate
//   8. subsystems' Render
//   9. routines waiting for the end of the frame
//  10. destruction sweep (OnDisable, OnDestroy), then a pending scene switch
//  11. subsystems' EndFrame
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/engine/AppIdentity.h"
#include "platform/engine/Application.h"
#include "platform/engine/AudioListenerState.h"
#include "platform/engine/EngineSubsystem.h"
#include "platform/engine/GameEvents.h"
#include "platform/engine/LogTail.h"
#include "platform/engine/Random.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/TransformStamps.h"
#include "platform/engine/WallClock.h"

namespace cs {

class Component;
class ComponentList;
class GameObject;
class Scene;
class Transform;
struct Prefab;
template <typename T>
class ComponentRegistry;

struct EngineConfig {
  bool headless = true;
  std::uint64_t seed = 1;
  float fixedDeltaTime = 1.0f / 60.0f;
  // Physics steps at most this many times per frame, so a long frame cannot
  // snowball into ever longer ones.
  int maxFixedStepsPerFrame = 8;
  // Whether a headless engine still keeps up what only a drawn frame shows
  // (see Engine::presents). Off in headless runs, which skip that work;
  // installing a renderer turns it on, and so do tests of that work.
  bool presentHeadless = false;
  // The program's name, version and folders (see AppIdentity): the
  // application facts, the data folder, the window title, the user agent.
  AppIdentity identity{};
  // The origin every fetched address moves to (WebRequests::SetBase, the
  // executable's --web-base; a closed loopback port in tests); "" keeps the
  // addresses as they are.
  std::string webBase{};
  // Nothing is asked of the network (--offline): every web request fails at
  // once, without a name lookup or a connection.
  bool offline = false;
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  const EngineConfig& config() const { return config_; }
  bool headless() const { return config_.headless; }
  // Whether what only a drawn frame shows is kept up: the chase camera's
  // pose, the guide arrow's turn, the crowd's dances, the route map's car
  // dot, the course progress bar, the speed read-out. True in windowed runs and wherever a renderer
  // draws; a headless engine skips that work (nothing else reads it, so no outcome changes) unless
  // presentHeadless is set.
  bool presents() const { return !config_.headless || config_.presentHeadless; }
  // Components may skip a hook unless presenting (Component::SkipHook):
  // the passes are rebuilt when this changes.
  void SetPresentHeadless(bool on) {
    if (config_.presentHeadless == on) return;
    config_.presentHeadless = on;
    MarkActiveComponentsDirty();
  }
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Random& random() { return random_; }
  // A second seeded stream for what only changes looks (crowd dances,
  // showcase paints): drawing from it never shifts the game's own draws, so
  // adding a spectator leaves every level's events as they were.
  Random& ambientRandom() { return ambientRandom_; }
  // The calendar clock (UTC and local), advancing with the unscaled frame
  // time; runs set it with --clock.
  WallClock& clock() { return clock_; }
  const WallClock& clock() const { return clock_; }
  Application& application() { return application_; }
  SceneManager& sceneManager() { return scenes_; }
  RoutineScheduler& routines() { return routines_; }
  AudioListenerState& audioListener() { return audioListener_; }
  // Something covers the whole game (a full-screen ad), as a phone pauses an
  // app beneath another activity: from the next frame on, scaled time holds
  // (no fixed steps, routines and delayed calls wait) and the audio pauses,
  // until uncovered. The game's time scale and audio state are left as the
  // game set them, so the game resumes as it was, or as it changed them
  // meanwhile. Real time, Update and the interface go on.
  void SetCovered(bool covered) { covered_ = covered; }
  // Covered by an ad or sent to the background.
  bool covered() const { return covered_ || background_; }

  // The platform is sending the app to the background (a phone's home
  // button, a call; SDL's will-enter-background): at once, before this
  // returns, every live component's OnApplicationPause(true) (the game
  // pauses itself) and every subsystem's ApplicationPause(true) (the
  // preferences flush their file: the app may be killed from now on). From
  // then on the engine is covered (scaled time and audio hold) until
  // EndBackground, which tells subsystems and components (false) in the
  // reverse order. The game's own pause is left as it set it, so it comes
  // back paused. Pairs do not nest: a second Begin is ignored. Main thread,
  // between frames or in a subsystem's BeginFrame, never from a
  // component's hook.
  void BeginBackground();
  void EndBackground();
  bool background() const { return background_; }
  GameEvents& events() { return events_; }
  const GameEvents& events() const { return events_; }
  // The log lines written while this engine is the newest (see LogTail).
  LogTail& logTail() { return logTail_; }
  // The change stamps of this engine's Transforms.
  TransformStamps& transformStamps() { return transformStamps_; }

  Scene& activeScene() { return *active_; }
  Scene& persistentScene() { return *persistent_; }

  // Objects. New objects go to the active scene, or to their parent's scene.
  GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
  // A fresh tree from the template under `parent`, keeping the template's
  // local layout. Awake runs after the template's builder.
  GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  // Moves the object's root to the persistent scene, which loads never clear.
  void DontDestroyOnLoad(GameObject& object);

  template <typename T>
  T* FindObjectOfType(bool includeInactive = false);
  template <typename T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false);
  GameObject* Find(std::string_view name);
  GameObject* FindWithTag(std::string_view tag);
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  // Builds group object creation: Awake / OnEnable of everything created
  // between Begin and the outermost End run at that End, in creation order.
  void BeginConstruction();
  void EndConstruction();

  // One frame of `realDelta` seconds (see the order above).
  void Step(double realDelta);
  // Orderly end: OnApplicationQuit to every live component, then teardown.
  void Shutdown();

  // Subsystems, owned by the engine, called in the order added. A lookup
  // that found one is remembered per type (subsystems stay until the engine
  // goes), since components ask for theirs every frame.
  template <typename T>
  T& AddSubsystem(std::unique_ptr<T> subsystem);
  template <typename T>
  T* GetSubsystem() const;
  // The subsystem of type T, made from `args` and added on the first call:
  // the body of the `Of(engine)` that each subsystem kind offers.
  template <typename T, typename... Args>
  T& GetOrAddSubsystem(Args&&... args);

  // The live components of a registered kind (see Registered), made on
  // first use.
  template <typename T>
  ComponentRegistry<T>& registry();

  // A game event with the current frame and time stamped on it.
  void Emit(std::string type, std::vector<EventField> fields = {});

 private:
  friend class Scene;
  friend class SceneManager;
  friend class Component;
  friend class GameObject;
  void NoteCreated(GameObject& object);
  // The lookups behind Component::FindObjectOfType and FindObjectsOfType
  // (`cast` is dynamic_cast to the kind asked for), and the registry in slot
  // `kind`, made by `make` on first use (Registered's).
  void* FindFirstObject(void* (*cast)(Component*), bool includeInactive);
  // dynamic_cast to T as a void pointer; a template on the source type as
  // well, so that it compiles where it is used, where Component is complete.
  template <typename T, typename From>
  static void* CastTo(From* c) {
    return dynamic_cast<T*>(c);
  }
  std::vector<void*> FindAllObjects(void* (*cast)(Component*), bool includeInactive);
  ComponentList& RegistryOfKind(std::size_t kind, std::unique_ptr<ComponentList> (*make)());
  std::uint64_t NextComponentSerial() { return ++componentSerial_; }
  // A component started or stopped being active and enabled, or went away:
  // the list the frame passes walk is rebuilt before the next pass.
  void MarkActiveComponentsDirty() { activeComponentsDirty_ = true; }
  void AbortConstruction();
  void ReplaceActiveScene(const std::string& name, int buildIndex);
  // Rebuilds the pass lists below when marked dirty.
  void RefreshPassLists();
  // Calls fn on every component of `list` still active and enabled.
  template <typename Fn>
  void RunPass(const std::vector<Component*>& list, Fn&& fn);

  // First made and last gone: it hears what the rest logs while made and
  // torn down.
  LogTail logTail_;
  TransformStamps transformStamps_;  // outlives the scenes' Transforms
  EngineConfig config_;
  Time time_;
  WallClock clock_;
  Random random_;
  Random ambientRandom_;
  Application application_{config_.identity};
  RoutineScheduler routines_{time_};
  // By kind; declared before the scenes, so it outlives their teardown.
  std::vector<std::unique_ptr<ComponentList>> registries_;
  std::uint64_t componentSerial_ = 0;
  AudioListenerState audioListener_;
  GameEvents events_;
  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> active_;
  SceneManager scenes_{*this};
  std::vector<std::unique_ptr<EngineSubsystem>> subsystems_;
  // Per frame hook, the subsystems that define it, in the order added.
  std::vector<EngineSubsystem*> beginFramers_;
  std::vector<EngineSubsystem*> fixedSteppers_;
  std::vector<EngineSubsystem*> renderers_;
  std::vector<EngineSubsystem*> endFramers_;
  void EnlistSubsystem(EngineSubsystem& subsystem, std::uint8_t hooks);
  mutable std::vector<EngineSubsystem*> subsystemByKind_;
  static std::size_t NextSubsystemKind();
  // The active and enabled components of both scenes, in creation order,
  // persistent scene first; rebuilt lazily when marked dirty, so passes
  // never walk inactive levels and cars. One list per hook, holding only the
  // kinds that define it, and the ones waiting for Start.
  std::vector<Component*> activeComponents_;
  std::vector<Component*> earlyUpdaters_;
  std::vector<Component*> fixedUpdaters_;
  std::vector<Component*> updaters_;
  std::vector<Component*> lateUpdaters_;
  std::vector<Component*> starting_;
  bool activeComponentsDirty_ = true;
  int constructionDepth_ = 0;
  std::vector<Ref<GameObject>> constructed_;
  double fixedAccumulator_ = 0.0;
  bool shutDown_ = false;
  bool covered_ = false;
  bool background_ = false;
};

template <typename T>
T* Engine::FindObjectOfType(bool includeInactive) {
  return static_cast<T*>(FindFirstObject(&CastTo<T, Component>, includeInactive));
}

template <typename T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) {
  std::vector<T*> out;
  for (void* t : FindAllObjects(&CastTo<T, Component>, includeInactive))
    out.push_back(static_cast<T*>(t));
  return out;
}

template <typename T>
ComponentRegistry<T>& Engine::registry() {
  return static_cast<ComponentRegistry<T>&>(
      RegistryOfKind(ComponentRegistry<T>::Kind(), &ComponentRegistry<T>::Make));
}

template <typename T>
T& Engine::AddSubsystem(std::unique_ptr<T> subsystem) {
  T& ref = *subsystem;
  // The hooks are told from T only when the object is exactly a T (one
  // handed over as a base may define more).
  const bool exact = typeid(ref) == typeid(T);
  subsystems_.push_back(std::move(subsystem));
  EnlistSubsystem(ref,
                  exact ? EngineSubsystem::HooksOf<T>() : std::uint8_t{EngineSubsystem::kAllHooks});
  return ref;
}

template <typename T>
T* Engine::GetSubsystem() const {
  static const std::size_t kind = NextSubsystemKind();
  if (kind < subsystemByKind_.size() && subsystemByKind_[kind])
    return static_cast<T*>(subsystemByKind_[kind]);
  for (auto& s : subsystems_)
    if (auto* t = dynamic_cast<T*>(s.get())) {
      if (kind >= subsystemByKind_.size()) subsystemByKind_.resize(kind + 1, nullptr);
      subsystemByKind_[kind] = t;
      return t;
    }
  return nullptr;
}

template <typename T, typename... Args>
T& Engine::GetOrAddSubsystem(Args&&... args) {
  if (T* existing = GetSubsystem<T>()) return *existing;
  return AddSubsystem(std::make_unique<T>(std::forward<Args>(args)...));
}

}  // namespace cs
