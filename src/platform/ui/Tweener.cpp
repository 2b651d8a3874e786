/*
 * Runs timed changes of scale, position or a plain number from a single list held by one component
 * per engine. The static starters go through Add, which finds or makes that component, appends a
 * record and returns a Handle with its id. Update advances the records, reads the starting value
 * on the first move and applies the eased result. Ending or cancelling only marks a record done;
 * Update erases marked records after its loop, so indices hold while callbacks run. Handles look
 * tweens up by id because the list can move in memory.
 */
#include "platform/ui/Tweener.h"

#include <algorithm>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/ui/RectTransform.h"

namespace cs {
namespace {
// As for routine deadlines: float frame times summed fall a hair short.
constexpr double kEndSlack = 1e-6;
}  // namespace

Tweener& Tweener::Of(Engine& engine) {
  // The scene itself is the lookup, with no static pointer kept, so separate engines get separate
  // runners.
  if (Tweener* t = engine.persistentScene().FindObjectOfType<Tweener>(true)) return *t;
  GameObject* host = engine.persistentScene().CreateGameObject("~Tweener");
  return *host->AddComponent<Tweener>();
}

Tweener::Handle Tweener::Add(GameObject& target, Kind kind, glm::vec3 from, glm::vec3 to,
                             float seconds, std::function<void(float)> onUpdate) {
  Tweener& runner = Of(target.engine());
  Tween t;
  t.id = runner.nextId_++;
  t.kind = kind;
  t.target = &target;
  t.from = from;
  t.to = to;
  // A negative duration becomes 0, which finishes on the first advance.
  t.duration = seconds > 0.0f ? seconds : 0.0f;
  t.onUpdate = std::move(onUpdate);
  runner.tweens_.push_back(std::move(t));
  return Handle(&runner, runner.tweens_.back().id);
}

Tweener::Handle Tweener::Scale(GameObject& target, glm::vec3 to, float seconds) {
  // The empty start value is a placeholder that Update replaces through Read when the tween first
  // moves.
  return Add(target, Kind::Scale, {}, to, seconds);
}

Tweener::Handle Tweener::Move(GameObject& target, glm::vec3 to, float seconds) {
  return Add(target, Kind::Position, {}, to, seconds);
}

Tweener::Handle Tweener::MoveLocal(GameObject& target, glm::vec3 to, float seconds) {
  return Add(target, Kind::LocalPosition, {}, to, seconds);
}

Tweener::Handle Tweener::Move(RectTransform& target, glm::vec3 to, float seconds) {
  // The record refers to the object, not the RectTransform, so Cancel and IsTweening on that
  // object find this tween too.
  return Add(target.gameObject(), Kind::AnchoredPosition, {}, to, seconds);
}

Tweener::Handle Tweener::Value(GameObject& owner, float from, float to, float seconds,
                               std::function<void(float)> onUpdate) {
  // The number travels in x; y and z are unused.
  return Add(owner, Kind::Value, {from, 0, 0}, {to, 0, 0}, seconds, std::move(onUpdate));
}

void Tweener::Cancel(GameObject& target) {
  Tweener& runner = Of(target.engine());
  // Marking rather than erasing lets a callback cancel tweens in the middle of Update's loop.
  for (Tween& t : runner.tweens_)
    if (t.target.Get() == &target) t.done = true;
}

void Tweener::Cancel(const Handle& handle) {
  if (Tweener* runner = handle.owner_.Get())
    if (Tween* t = runner->FindTween(handle.id_)) t->done = true;
}

bool Tweener::IsTweening(GameObject& target) {
  Tweener& runner = Of(target.engine());
  return std::any_of(runner.tweens_.begin(), runner.tweens_.end(),
                     [&](const Tween& t) { return !t.done && t.target.Get() == &target; });
}

std::size_t Tweener::activeCount() const {
  return static_cast<std::size_t>(
      std::count_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return !t.done; }));
}

Tweener::Tween* Tweener::FindTween(int id) {
  // Skipping done records makes a handle inert at once, before the record is erased. Ids count
  // upwards, so an old handle does not pick up a later tween.
  for (Tween& t : tweens_)
    if (t.id == id && !t.done) return &t;
  return nullptr;
}

glm::vec3 Tweener::Read(const Tween& t) const {
  // Needs a living target; Update checks that before it calls Read or Apply.
  GameObject& o = *t.target.Get();
  switch (t.kind) {
    case Kind::Scale:
      return o.transform().localScale();
    case Kind::Position:
      return o.transform().position();
    case Kind::LocalPosition:
    case Kind::AnchoredPosition:
      return o.transform().localPosition();
    case Kind::Value:
      // Returning the stored start makes Update's capture leave a Value tween's `from` as given.
      return t.from;
  }
  return t.from;
}

void Tweener::Apply(Tween& t, glm::vec3 v) {
  GameObject& o = *t.target.Get();
  switch (t.kind) {
    case Kind::Scale:
      o.transform().SetLocalScale(v);
      break;
    case Kind::Position:
      o.transform().SetPosition(v);
      break;
    case Kind::LocalPosition:
      o.transform().SetLocalPosition(v);
      break;
    case Kind::AnchoredPosition:
      // Looked up on each step, so the tween carries on through the Transform if the component is
      // absent.
      if (RectTransform* rt = o.GetComponent<RectTransform>())
        rt->SetAnchoredPosition3D(v);
      else
        o.transform().SetLocalPosition(v);
      break;
    case Kind::Value:
      // A copy: the callback may start tweens, which moves the list.
      if (auto fn = t.onUpdate) fn(v.x);
      break;
  }
}

void Tweener::Update() {
  const Time& time = this->time();
  // Callbacks may start tweens (appending) or cancel them: walk by index
  // over the tweens present now and copy out what a callback needs.
  for (std::size_t i = 0, n = tweens_.size(); i < n; ++i) {
    // An earlier callback in this same pass may have cancelled it.
    if (tweens_[i].done) continue;
    if (!tweens_[i].target) {
      tweens_[i].done = true;  // its object is gone: end quietly
      continue;
    }
    const float dt = tweens_[i].ignoreTimeScale ? time.unscaledDeltaTime() : time.deltaTime();
    Tween& t = tweens_[i];
    if (t.delay > 0.0f) {
      t.delay -= dt;
      if (t.delay > 0.0f) continue;
      // Time beyond the delay counts towards the tween: a delay of 0.05 with a frame of 0.08
      // starts at 0.03 elapsed.
      t.elapsed = -t.delay;
      t.delay = 0.0f;
    } else {
      t.elapsed += dt;
    }
    if (!t.started) {
      t.started = true;
      // Read after the delay, so changes made to the target while waiting are respected.
      t.from = Read(t);
    }
    // With a duration of 0.5, a sum of 0.4999995 ends now instead of costing another frame. Zero
    // duration is finished here too, which avoids the division below.
    const bool finished = t.elapsed + kEndSlack >= t.duration;
    const float f = finished ? 1.0f : static_cast<float>(t.elapsed / t.duration);
    const float e = Easing::Evaluate(t.ease, f);
    // The last step uses `to` itself, free of rounding and of the curve's end value. A Value
    // callback may grow the list and leave `t` dangling, so the code below indexes again.
    Apply(t, finished ? t.to : glm::mix(t.from, t.to, e));
    if (finished) {
      // Marked before the callback runs, so inside it the handle no longer counts as running. The
      // function is moved out first because starting a tween there could relocate the record that
      // held it.
      tweens_[i].done = true;
      auto callback = std::move(tweens_[i].onComplete);
      if (callback) callback();
    }
  }
  std::erase_if(tweens_, [](const Tween& t) { return t.done; });
}

Tweener::Handle& Tweener::Handle::SetEase(Easing::Type ease) {
  if (Tweener* r = owner_.Get())
    if (Tween* t = r->FindTween(id_)) t->ease = ease;
  return *this;
}

Tweener::Handle& Tweener::Handle::SetDelay(float seconds) {
  // Negative delays count as none.
  if (Tweener* r = owner_.Get())
    if (Tween* t = r->FindTween(id_)) t->delay = seconds > 0.0f ? seconds : 0.0f;
  return *this;
}

Tweener::Handle& Tweener::Handle::SetOnComplete(std::function<void()> callback) {
  // Replaces an earlier callback. If the tween has already ended, the new one is dropped without
  // being called.
  if (Tweener* r = owner_.Get())
    if (Tween* t = r->FindTween(id_)) t->onComplete = std::move(callback);
  return *this;
}

Tweener::Handle& Tweener::Handle::SetIgnoreTimeScale(bool ignore) {
  if (Tweener* r = owner_.Get())
    if (Tween* t = r->FindTween(id_)) t->ignoreTimeScale = ignore;
  return *this;
}

bool Tweener::Handle::running() const {
  Tweener* r = owner_.Get();
  return r && r->FindTween(id_) != nullptr;
}

}  // namespace cs
