/*
 * Turns elapsed game time and named parameters into movement of a figure's parts. The first
 * evaluation, or an earlier write to a known parameter, binds: names and paths become indices, the
 * parts' layout at that moment becomes the rest pose, and the default state is entered. From then
 * on Evaluate moves the state's time, takes at most one transition, runs the hooks, then samples
 * the clip and blends it into pose_, which ApplyPose lays over the rest layout. The tables built
 * at binding follow the order of the controller's states, transitions and tracks.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <limits>

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace cs {

namespace {
// currentState returns a reference, so the empty name has to outlive the call.
const std::string kNoState;
}

int Animator::Parameter(const std::string& name, const char* action) const {
  const int i = controller ? controller->FindParameter(name) : -1;
  if (i < 0)
    Log::Warning("animator on {}: no parameter \"{}\" to {}", gameObject().name, name, action);
  return i;
}

void Animator::SetBool(const std::string& name, bool value) {
  const int i = Parameter(name, "set");
  if (i < 0) return;
  // Binding has to come first, or it would later overwrite the new value with the defaults. On a
  // fresh animator this also enters the default state, so its OnStateEnter hooks run inside this
  // call.
  if (values_.size() != controller->parameters.size()) Bind();
  values_[i] = value;
  ++valuesVersion_;
}

bool Animator::GetBool(const std::string& name) const {
  const int i = controller ? controller->FindParameter(name) : -1;
  if (i < 0) return false;
  // Before binding there are no values yet, so the controller's default answers and the read
  // changes nothing.
  if (static_cast<std::size_t>(i) < values_.size()) return values_[i];
  return controller->parameters[i].defaultValue;
}

// A trigger is stored as a bool that stays true until a transition conditioned on it is taken or
// ResetTrigger clears it.
void Animator::SetTrigger(const std::string& name) {
  SetBool(name, true);
}

void Animator::ResetTrigger(const std::string& name) {
  SetBool(name, false);
}

bool Animator::HasParameter(const std::string& name) const {
  return controller && controller->FindParameter(name) >= 0;
}

const std::string& Animator::currentState() const {
  if (!controller || state_ < 0 || state_ >= static_cast<int>(controller->states.size()))
    return kNoState;
  return controller->states[state_].name;
}

// The count is not wrapped for looping clips: 3 s into a 2 s clip gives 1.5. A state without a
// clip counts each second as one play, so exit times work there too.
float Animator::normalizedTime() const {
  if (!controller || state_ < 0) return 0.0f;
  const auto& clip = controller->states[state_].clip;
  const float len = clip ? std::max(clip->length, 1e-3f) : 1.0f;
  return stateTime_ / len;
}

void Animator::Bind() {
  if (!controller) return;
  if (values_.size() != controller->parameters.size()) {
    values_.clear();
    for (const auto& p : controller->parameters) values_.push_back(p.defaultValue);
    ++valuesVersion_;
  }
  if (bound_) return;
  // Set before Enter runs hooks at the end, so a hook that evaluates does not bind a second time.
  bound_ = true;
  for (const auto& state : controller->states) {
    if (!state.clip) continue;
    for (const auto& track : state.clip->tracks) {
      // States that move the same property of a part share one binding, which lets a cross-fade
      // blend between them. A part that is both turned and moved has two.
      const bool known = std::any_of(bindings_.begin(), bindings_.end(), [&](const Binding& b) {
        return b.path == track.path && b.property == track.property;
      });
      if (known) continue;
      // A path that finds no part still gets a binding, with an empty reference. It keeps its
      // index for the track maps, ApplyPose passes over it, and later clips with the same path log
      // nothing more.
      Binding b{track.path, track.property, {}, {}, {}};
      Transform* part = track.path.empty() ? &transform() : transform().Find(track.path);
      if (!part) {
        Log::Warning("animator on {}: clip {} names no part \"{}\"", gameObject().name,
                     state.clip->name, track.path);
      } else {
        b.part = &part->gameObject();
        b.restPosition = part->localPosition();
        b.restRotation = part->localRotation();
      }
      bindings_.push_back(std::move(b));
    }
  }
  // A state without a clip gets an empty map, so trackBindings_ can be indexed by state.
  for (const auto& state : controller->states) {
    std::vector<int> map;
    if (state.clip)
      for (const auto& track : state.clip->tracks)
        for (std::size_t i = 0; i < bindings_.size(); ++i)
          if (bindings_[i].path == track.path && bindings_[i].property == track.property) {
            map.push_back(static_cast<int>(i));
            break;
          }
    trackBindings_.push_back(std::move(map));
  }
  for (const auto& t : controller->transitions) {
    std::vector<int> params;
    for (const auto& c : t.conditions) params.push_back(controller->FindParameter(c.parameter));
    conditionParameters_.push_back(std::move(params));
  }
  // The order PickTransition judges them in: every any-state transition,
  // then the state's own, each in the order added.
  candidates_.assign(controller->states.size(), {});
  for (std::size_t s = 0; s < controller->states.size(); ++s) {
    for (std::size_t i = 0; i < controller->transitions.size(); ++i)
      if (controller->transitions[i].from == AnimatorController::kAnyState)
        candidates_[s].push_back(static_cast<int>(i));
    for (std::size_t i = 0; i < controller->transitions.size(); ++i)
      if (controller->transitions[i].from == static_cast<int>(s))
        candidates_[s].push_back(static_cast<int>(i));
  }
  // Zero offsets mean the rest pose, so a blend that starts before any sampling starts from rest.
  pose_.assign(bindings_.size(), glm::vec3(0.0f));
  from_ = pose_;
  if (!controller->states.empty())
    Enter(std::clamp(controller->defaultState, 0, static_cast<int>(controller->states.size()) - 1));
}

void Animator::Enter(int state) {
  state_ = state;
  stateTime_ = 0.0f;
  // The clock restarts, so an earlier finding that no transition passes no longer holds, even when
  // a state is entered again from itself.
  quietController_ = nullptr;
  // The entered state's hooks run on the controller set now, held while
  // they run (as in Evaluate); held_ is that one unless a hook swapped it.
  std::shared_ptr<const AnimatorController> swapped;
  const AnimatorController* c = held_.get();
  if (controller != held_) {
    swapped = controller;
    c = swapped.get();
  }
  const AnimatorController::State& entered = c->states[state];
  for (const auto& b : entered.behaviours) b->OnStateEnter(*this, entered.name);
}

int Animator::PickTransition(const std::vector<bool>& values, float& until) const {
  const auto& all = controller->transitions;
  until = std::numeric_limits<float>::infinity();
  auto passes = [&](int index) {
    const AnimatorController::Transition& t = all[index];
    if (t.to < 0 || t.to >= static_cast<int>(controller->states.size())) return false;
    // Without this, an any-state transition on a bool that stays true would restart its target at
    // every evaluation. A state's own transition to itself is still allowed.
    if (t.from == AnimatorController::kAnyState && t.to == state_) return false;
    if (t.hasExitTime && normalizedTime() + 1e-6f < t.exitTime) return false;
    for (std::size_t k = 0; k < t.conditions.size(); ++k) {
      const int p = conditionParameters_[index][k];
      if (p < 0) return false;
      const bool isTrigger =
          controller->parameters[p].type == AnimatorController::ParameterType::Trigger;
      if (isTrigger ? !values[p] : values[p] != t.conditions[k].value) return false;
    }
    return true;
  };
  for (const int i : candidates_[state_]) {
    if (passes(i)) return i;
    // With failed exit times 0.5 and 1.0, until becomes 0.5 and judging can rest up to there. An
    // exit time already passed, held back only by its conditions, makes the next evaluation judge
    // again.
    if (all[i].hasExitTime) until = std::min(until, all[i].exitTime);
  }
  return -1;
}

void Animator::SetCullingMode(CullingMode mode) {
  cullingMode_ = mode;
  SkipHook(kUpdateHook, mode == CullingMode::CullUpdateTransforms ? HookSkip::UnlessPresenting
                                                                  : HookSkip::Never);
}

void Animator::Update() {
  // A culled figure is only seen: where nothing is drawn it stands still.
  if (cullingMode_ == CullingMode::CullUpdateTransforms && !presents()) return;
  Evaluate(time().deltaTime() * speed);
}

void Animator::Evaluate(float seconds) {
  if (!controller || controller->states.empty()) {
    // Only the outermost call may let go: an evaluation further out still reads states and hooks
    // through held_.
    if (evaluating_ == 0) held_.reset();
    return;
  }
  // Held for the evaluation: a hook may change `controller`. The outermost
  // evaluation keeps it in held_ (until the next one: the steady case costs
  // no reference count); one a hook runs keeps its own.
  std::shared_ptr<const AnimatorController> nested;
  const AnimatorController* held = nullptr;
  if (evaluating_ == 0) {
    if (held_ != controller) held_ = controller;
    held = held_.get();
  } else {
    nested = controller;
    held = nested.get();
  }
  // Counts down on every way out of the function, including the early returns below.
  struct Depth {
    int& n;
    explicit Depth(int& d) : n(d) { ++n; }
    ~Depth() { --n; }
  } depth(evaluating_);
  if (!bound_ || values_.size() != controller->parameters.size()) Bind();
  // State speed scales the clip's time but not the cross-fade: at state speed 0.5, a step of 0.02
  // s moves the clip 0.01 s and the blend 0.02 s. Binding above has already replaced the initial
  // state_ of -1.
  stateTime_ += seconds * controller->states[state_].speed;
  if (blendLeft_ > 0.0f) blendLeft_ = std::max(0.0f, blendLeft_ - seconds);

  // Judged on the parameters as they stand before this evaluation changes
  // any (a taken transition uses up its triggers below, hooks run after).
  // None can pass while the state, the parameters and the controller stay
  // as they were when none did, until the earliest exit time among them:
  // most evaluations (scenery figures in a long clip) skip the judging.
  int t = -1;
  const bool quiet = quietController_ == held && quietState_ == state_ &&
                     quietVersion_ == valuesVersion_ && normalizedTime() + 1e-6f < quietUntil_;
  if (!quiet) {
    t = PickTransition(values_, quietUntil_);
    quietController_ = t < 0 ? held : nullptr;
    quietState_ = state_;
    quietVersion_ = valuesVersion_;
  }
  if (t >= 0) {
    const AnimatorController::Transition& tr = controller->transitions[t];
    // A transition that passed has no missing parameter, so each index here is valid. Set triggers
    // that it does not name stay set for later evaluations.
    for (const int p : conditionParameters_[t])
      if (controller->parameters[p].type == AnimatorController::ParameterType::Trigger)
        values_[p] = false;
    ++valuesVersion_;
    from_ = pose_;  // the pose on screen now, cross-fades and all
    blendDuration_ = std::max(tr.duration, 0.0f);
    blendLeft_ = blendDuration_;
    const int to = tr.to;
    const AnimatorController::State& leaving = held->states[state_];
    // state_ still names the old state while these hooks run, and inTransition() is already true
    // if the transition has a duration.
    for (const auto& b : leaving.behaviours) b->OnStateExit(*this, leaving.name);
    Enter(to);
  }
  const AnimatorController::State& current = held->states[state_];
  for (const auto& b : current.behaviours) b->OnStateUpdate(*this, current.name);
  if (controller.get() != held || !bound_) return;  // a hook swapped the controller
  if (cullingMode_ == CullingMode::CullUpdateTransforms && !presents()) return;

  Sample(state_, stateTime_, target_);
  // With a duration of 0.2 s and 0.05 s left, w is 0.75 and the eased e is about 0.84. When a
  // transition has just been taken, w is 0 and the figure holds the pose it had, so nothing jumps;
  // a zero duration gives 1 and switches at once.
  const float w = blendDuration_ > 0.0f ? 1.0f - blendLeft_ / blendDuration_ : 1.0f;
  const float e = w * w * (3.0f - 2.0f * w);
  for (std::size_t i = 0; i < pose_.size(); ++i) pose_[i] = glm::mix(from_[i], target_[i], e);
  ApplyPose();
}

void Animator::Sample(int state, float seconds, std::vector<glm::vec3>& out) const {
  // Bindings that this state's clip does not drive stay at zero, so parts moved by another state
  // ease back to rest.
  out.assign(bindings_.size(), glm::vec3(0.0f));
  const auto& clip = controller->states[state].clip;
  if (!clip) return;
  const float local = clip->LocalTime(seconds);
  const std::vector<int>& map = trackBindings_[state];
  for (std::size_t k = 0; k < clip->tracks.size() && k < map.size(); ++k)
    out[map[k]] = clip->tracks[k].Evaluate(local);
}

void Animator::ApplyPose() {
  for (std::size_t i = 0; i < bindings_.size(); ++i) {
    const Binding& b = bindings_[i];
    GameObject* part = b.part.Get();
    if (!part) continue;
    // The pose is applied to the stored rest layout, not to the part's present one, so offsets do
    // not pile up from frame to frame. With the offset on the right, it turns about the part's own
    // rest axes.
    if (b.property == AnimationTrack::Property::Rotation)
      part->transform().SetLocalRotation(b.restRotation * Transform::QuatFromEuler(pose_[i]));
    else
      part->transform().SetLocalPosition(b.restPosition + pose_[i]);
  }
}

}  // namespace cs
