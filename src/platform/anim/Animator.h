#pragma once
// Plays an AnimatorController on its object's parts, once per frame in
// Update on game time (it stands still at time scale 0).
//
// One evaluation: the state's time advances; then at most one transition is
// taken (any-state transitions first, then the state's own, in the order
// added), judged on the parameters as they stood when the evaluation began,
// so a parameter that a hook sets takes effect at the next evaluation; the
// triggers the transition used are cleared before the hooks run; the old
// state's OnStateExit hooks run, then the new one's OnStateEnter; then
// OnStateUpdate of the current state; then the pose is written to the parts,
// cross-faded from the pose left behind over the transition's duration.
//
// Parts are found by the clips' paths on the first evaluation and keep the
// layout they had then as their rest pose. A path that names no part is
// logged once and skipped. A parameter that the controller lacks is logged
// and ignored.
//
// Lifetime: a component of the figure's root; the controller is shared.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/anim/AnimatorController.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace cs {

class Animator : public Component {
 public:
  std::shared_ptr<const AnimatorController> controller;
  // Playback rate of every state, on top of the state's own speed.
  float speed = 1.0f;

  // What happens when no frame is drawn (Engine::presents is false: a
  // headless run). AlwaysAnimate writes the pose every evaluation.
  // CullUpdateTransforms is for scenery figures (crowds) that nobody but a
  // viewer watches: Update evaluates nothing (the engine's Update pass
  // leaves the animator out altogether), so their states, times and hooks
  // stand still and they cost a headless run next to nothing; an Evaluate
  // called directly runs the states, transitions and hooks but skips
  // sampling and writing the pose.
  enum class CullingMode { AlwaysAnimate, CullUpdateTransforms };
  CullingMode cullingMode() const { return cullingMode_; }
  void SetCullingMode(CullingMode mode);

  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool HasParameter(const std::string& name) const;

  // The current state (empty before the first evaluation or without states).
  const std::string& currentState() const;
  // Plays of the current state's clip so far (1 = one full play).
  float normalizedTime() const;
  bool inTransition() const { return blendLeft_ > 0.0f; }

  void Update() override;
  // One evaluation of `seconds` of clip time (Update passes the frame's
  // game time); tests call it directly.
  void Evaluate(float seconds);

 private:
  struct Binding {
    std::string path;
    AnimationTrack::Property property;
    Ref<GameObject> part;
    glm::vec3 restPosition{0.0f};
    glm::quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
  };

  void Bind();

  CullingMode cullingMode_ = CullingMode::AlwaysAnimate;
  void Enter(int state);
  // The transition to take, or -1; then `until` is the earliest exit time
  // among those judged (infinity when none has one).
  int PickTransition(const std::vector<bool>& values, float& until) const;
  void Sample(int state, float seconds, std::vector<glm::vec3>& out) const;
  void ApplyPose();
  int Parameter(const std::string& name, const char* action) const;

  bool bound_ = false;
  // Looked up once at Bind so an evaluation compares no names: per state,
  // the binding of each of its clip's tracks; per transition, the parameter
  // of each condition (-1 when the controller lacks it).
  std::vector<std::vector<int>> trackBindings_;
  std::vector<std::vector<int>> conditionParameters_;
  // Per state, the transitions that may leave it, in the order judged.
  std::vector<std::vector<int>> candidates_;
  // The controller being played, kept while its hooks run: a hook may set
  // `controller` to another (the old one then goes at the next evaluation).
  std::shared_ptr<const AnimatorController> held_;
  int evaluating_ = 0;  // evaluations running (a hook may evaluate again)
  // When no transition passed: the controller, state and parameter version
  // judged then, and the earliest exit time that could change the answer.
  const AnimatorController* quietController_ = nullptr;
  int quietState_ = -1;
  std::uint64_t quietVersion_ = 0;
  float quietUntil_ = 0.0f;
  std::uint64_t valuesVersion_ = 0;  // grows at every change of values_
  std::vector<glm::vec3> target_;
  std::vector<bool> values_;
  std::vector<Binding> bindings_;
  int state_ = -1;
  float stateTime_ = 0.0f;
  std::vector<glm::vec3> pose_;  // current pose, one value per binding
  std::vector<glm::vec3> from_;  // pose left behind by the last transition
  float blendLeft_ = 0.0f;
  float blendDuration_ = 0.0f;
};

}  // namespace cs
