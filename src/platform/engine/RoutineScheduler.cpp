#include "platform/engine/RoutineScheduler.h"

#include <algorithm>

#include "platform/engine/Component.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace cs {

// A tiny tolerance on deadlines: 120 frames of 1/60 s add up to 1.9999999...
// and should still end a 2 s wait on frame 120.
static constexpr double kDeadlineSlack = 1e-7;

struct RoutineHandle::Record {
  Routine::Handle handle;
  Component* owner = nullptr;
  Ref<Component> ownerRef;
  WaitKind kind = WaitKind::None;
  double deadline = 0.0;
  std::function<bool()> condition;
  std::int64_t lastStepFrame = -1;
  bool running = false;
  bool stopped = false;
  bool done = false;
};

bool RoutineHandle::running() const {
  auto r = record_.lock();
  return r && !r->stopped && !r->done;
}

RoutineScheduler::~RoutineScheduler() {
  invoking_ = walking_ = false;  // nothing runs any more (a step may have thrown)
  Clear();
}

void RoutineScheduler::Release(RoutineHandle::Record& r) {
  // The condition first, then the frame: the condition was made inside the
  // frame's run and may refer to its locals; what either owns is released
  // exactly once, here.
  r.condition = nullptr;
  if (r.handle) std::exchange(r.handle, {}).destroy();
}

void RoutineScheduler::Clear() {
  // A frame's locals may start or stop routines as they go: take the ones to
  // release out first, so nothing is walked while it changes; repeat for
  // what they add (a few rounds, as a scene teardown does). A routine
  // running right now (it asked for the shutdown) stays, marked, for the
  // sweep that follows its step; delayed calls likewise while one of them
  // is being called. During a pass the records stay listed (the pass walks
  // them by index) and the sweep drops them.
  for (int round = 0; round < 16; ++round) {
    std::vector<std::shared_ptr<RoutineHandle::Record>> routines;
    for (auto& r : routines_) {
      r->stopped = true;
      if (!r->running && (r->handle || r->condition)) routines.push_back(r);
    }
    for (auto& inv : invokes_) inv->cancelled = true;
    std::vector<std::shared_ptr<Invocation>> invokes;
    if (!invoking_ && !walking_) invokes = std::exchange(invokes_, {});
    if (routines.empty() && invokes.empty()) break;
    if (!walking_)
      routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                     [](const auto& r) { return !r->running; }),
                      routines_.end());
    for (auto& r : routines) Release(*r);
  }
}

void RoutineScheduler::ReleaseOwner(const Component& owner) {
  // Mark, then release outside the walk: a frame's locals may start or
  // stop routines while they go. A routine running right now (its step tore
  // its owner's scene down) is left marked; the next sweep takes it.
  std::vector<std::shared_ptr<RoutineHandle::Record>> ended;
  for (auto& r : routines_)
    if (r->owner == &owner) {
      r->stopped = true;
      if (!r->running && (r->handle || r->condition)) ended.push_back(r);
    }
  if (ended.empty()) return;
  if (!walking_)
    routines_.erase(
        std::remove_if(routines_.begin(), routines_.end(),
                       [&](const auto& r) { return r->owner == &owner && !r->running; }),
        routines_.end());
  for (auto& r : ended) Release(*r);
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
  if (!routine.valid()) return {};
  auto record = std::make_shared<RoutineHandle::Record>();
  record->handle = routine.Release();
  record->owner = &owner;
  record->ownerRef = &owner;
  routines_.push_back(record);
  RoutineHandle handle(record);
  Resume(*record);  // the first step runs inside the starting call
  return handle;
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
  if (auto r = handle.record_.lock()) r->stopped = true;
}

void RoutineScheduler::StopAll(const Component& owner) {
  for (auto& r : routines_)
    if (r->owner == &owner) r->stopped = true;
}

void RoutineScheduler::Resume(RoutineHandle::Record& r) {
  if (r.stopped || r.done || r.running) return;
  // A wait that is over lets go of its condition now, not when the routine
  // ends (it may own what the routine's later steps expect to be released).
  r.condition = nullptr;
  r.running = true;
  r.handle.resume();
  r.running = false;
  r.lastStepFrame = time_.frameCount();
  auto& p = r.handle.promise();
  if (p.error) {
    r.done = true;
    auto error = std::exchange(p.error, nullptr);
    std::rethrow_exception(error);
  }
  if (r.handle.done()) {
    r.done = true;
    return;
  }
  r.kind = p.waitKind;
  switch (r.kind) {
    case WaitKind::Seconds:
      r.deadline = time_.time() + p.waitSeconds;
      break;
    case WaitKind::RealSeconds:
      r.deadline = time_.unscaledTime() + p.waitSeconds;
      break;
    case WaitKind::Until:
      r.condition = std::move(p.waitCondition);
      break;
    default:
      break;
  }
  p.waitKind = WaitKind::None;
}

bool RoutineScheduler::Ready(const RoutineHandle::Record& r) const {
  switch (r.kind) {
    case WaitKind::Seconds:
      return time_.time() + kDeadlineSlack >= r.deadline;
    case WaitKind::RealSeconds:
      return time_.unscaledTime() + kDeadlineSlack >= r.deadline;
    case WaitKind::Until:
      return r.condition && r.condition();
    case WaitKind::NextFrame:
    case WaitKind::None:
      return true;
    case WaitKind::EndOfFrame:
      return false;
  }
  return false;
}

void RoutineScheduler::Tick() {
  const std::int64_t frame = time_.frameCount();
  // Index loop: routines started during the pass are appended and have run
  // their first step already. The records are held by the list until the
  // sweep below, so plain pointers do (no reference count traffic per frame).
  walking_ = true;
  for (std::size_t i = 0, n = routines_.size(); i < n; ++i) {
    RoutineHandle::Record* r = routines_[i].get();
    if (r->stopped || r->done || r->lastStepFrame == frame) continue;
    if (!r->ownerRef) {
      r->stopped = true;
      continue;
    }
    if (Ready(*r)) Resume(*r);
  }
  walking_ = false;
  const double now = time_.time();
  for (std::size_t i = 0, n = invokes_.size(); i < n; ++i) {
    Invocation* inv = invokes_[i].get();
    if (inv->cancelled) continue;
    if (!inv->ownerRef) {
      inv->cancelled = true;
      continue;
    }
    if (now + kDeadlineSlack < inv->due) continue;
    if (inv->repeat > 0.0)
      inv->due += inv->repeat;
    else
      inv->cancelled = true;
    invoking_ = true;
    inv->call();
    invoking_ = false;
  }
  Sweep();
}

void RoutineScheduler::TickEndOfFrame() {
  // The waiting ones first: routines they start must wait for the next frame.
  // The list is a member, so a frame without such routines allocates nothing.
  endOfFrame_.clear();
  for (auto& r : routines_)
    if (!r->stopped && !r->done && r->kind == WaitKind::EndOfFrame) endOfFrame_.push_back(r.get());
  walking_ = true;
  for (RoutineHandle::Record* r : endOfFrame_) {
    if (!r->ownerRef) {
      r->stopped = true;
      continue;
    }
    Resume(*r);
  }
  walking_ = false;
  Sweep();
}

void RoutineScheduler::Sweep() {
  auto ended = [](const std::shared_ptr<RoutineHandle::Record>& r) {
    return !r->running && (r->stopped || r->done);
  };
  // Taken out of the list before they are released: a frame's locals may
  // start or stop routines as they go.
  std::vector<std::shared_ptr<RoutineHandle::Record>> swept;
  for (auto& r : routines_)
    if (ended(r)) swept.push_back(r);
  if (!swept.empty()) {
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), ended), routines_.end());
    for (auto& r : swept) Release(*r);
  }
  invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(),
                                [](const auto& inv) { return inv->cancelled; }),
                 invokes_.end());
}

void RoutineScheduler::Invoke(Component& owner, std::string name, float delaySeconds,
                              float repeatSeconds, std::function<void()> call) {
  auto inv = std::make_shared<Invocation>();
  inv->owner = &owner;
  inv->ownerRef = &owner;
  inv->name = std::move(name);
  inv->due = time_.time() + std::max(0.0f, delaySeconds);
  inv->repeat = repeatSeconds;
  inv->call = std::move(call);
  invokes_.push_back(std::move(inv));
}

void RoutineScheduler::CancelInvoke(const Component& owner,
                                    const std::optional<std::string>& name) {
  for (auto& inv : invokes_)
    if (inv->owner == &owner && (!name || inv->name == *name)) inv->cancelled = true;
}

bool RoutineScheduler::IsInvoking(const Component& owner,
                                  const std::optional<std::string>& name) const {
  return std::any_of(invokes_.begin(), invokes_.end(), [&](const auto& inv) {
    return !inv->cancelled && inv->owner == &owner && (!name || inv->name == *name);
  });
}

std::size_t RoutineScheduler::liveRoutineCount() const {
  return static_cast<std::size_t>(std::count_if(routines_.begin(), routines_.end(),
                                                [](auto& r) { return !r->stopped && !r->done; }));
}

std::size_t RoutineScheduler::pendingInvokeCount() const {
  return static_cast<std::size_t>(
      std::count_if(invokes_.begin(), invokes_.end(), [](auto& i) { return !i->cancelled; }));
}

}  // namespace cs
