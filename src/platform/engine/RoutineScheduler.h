#pragma once
// Runs the timed routines and the delayed calls of every component. Owned by
// the Engine. Routines and calls are marked when stopped or finished and swept
// after each pass, never erased while a pass walks the list.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace cs {

class Component;
class Time;

// A started routine, as its starter sees it. Tests false once it has ended or
// was stopped; StopCoroutine takes it.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  bool running() const;
  explicit operator bool() const { return running(); }

 private:
  friend class RoutineScheduler;
  struct Record;
  explicit RoutineHandle(std::weak_ptr<Record> r) : record_(std::move(r)) {}
  std::weak_ptr<Record> record_;
};

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Time& time) : time_(time) {}
  ~RoutineScheduler();

  RoutineHandle Start(Component& owner, Routine routine);
  void Stop(const RoutineHandle& handle);
  void StopAll(const Component& owner);
  // Ends the owner's routines and releases their frames and conditions at
  // once: called as the component is destroyed, while what the frames refer
  // to (the component, its scene, the subsystems) is still whole.
  void ReleaseOwner(const Component& owner);
  // Releases every routine and delayed call (engine teardown, before the
  // subsystems go).
  void Clear();

  // Delayed calls by name, in game time. repeatSeconds > 0 repeats.
  void Invoke(Component& owner, std::string name, float delaySeconds, float repeatSeconds,
              std::function<void()> call);
  void CancelInvoke(const Component& owner, const std::optional<std::string>& name);
  bool IsInvoking(const Component& owner, const std::optional<std::string>& name) const;

  // The routine pass (after Update): every routine whose wait is over, and
  // every delayed call that is due.
  void Tick();
  // The end-of-frame pass: routines waiting for the end of this frame.
  void TickEndOfFrame();

  std::size_t liveRoutineCount() const;
  std::size_t pendingInvokeCount() const;

 private:
  struct Invocation {
    Component* owner = nullptr;
    Ref<Component> ownerRef;
    std::string name;
    double due = 0.0;
    double repeat = 0.0;
    std::function<void()> call;
    bool cancelled = false;
  };

  void Resume(RoutineHandle::Record& r);
  static void Release(RoutineHandle::Record& r);
  bool Ready(const RoutineHandle::Record& r) const;
  void Sweep();

  const Time& time_;
  std::vector<std::shared_ptr<RoutineHandle::Record>> routines_;
  std::vector<std::shared_ptr<Invocation>> invokes_;
  std::vector<RoutineHandle::Record*> endOfFrame_;  // scratch of TickEndOfFrame
  bool invoking_ = false;  // a delayed call is running (Clear leaves the list)
  bool walking_ = false;   // a pass walks routines_ by index: nothing is erased
};

}  // namespace cs
