/*
 * Fills and searches the lists that an animator plays from. States and parameters are known by
 * their position, so the order of the Add calls fixes the indices that transitions use, and
 * transitions are judged in the order added.
 */
#include "platform/anim/AnimatorController.h"

namespace cs {

void AnimatorController::AddBool(std::string name, bool defaultValue) {
  parameters.push_back({std::move(name), ParameterType::Bool, defaultValue});
}

void AnimatorController::AddTrigger(std::string name) {
  parameters.push_back({std::move(name), ParameterType::Trigger, false});
}

int AnimatorController::AddState(std::string name, std::shared_ptr<const AnimationClip> clip,
                                 float speed) {
  states.push_back({std::move(name), std::move(clip), speed, {}});
  return static_cast<int>(states.size()) - 1;
}

// The reference is for setting duration or exit time at once: the next added transition may move
// the list and leave it dangling. `from` and `to` are not checked here; the animator passes over a
// target out of range.
AnimatorController::Transition& AnimatorController::AddTransition(
    int from, int to, std::vector<Condition> conditions) {
  Transition t;
  t.from = from;
  t.to = to;
  t.conditions = std::move(conditions);
  transitions.push_back(std::move(t));
  return transitions.back();
}

AnimatorController::Transition& AnimatorController::AddExitTransition(
    int from, int to, float exitTime, std::vector<Condition> conditions) {
  Transition& t = AddTransition(from, to, std::move(conditions));
  t.hasExitTime = true;
  t.exitTime = exitTime;
  return t;
}

// With duplicate names the hook goes to the first state only, as FindState stops there.
bool AnimatorController::AddBehaviour(const std::string& state,
                                      std::shared_ptr<StateMachineBehaviour> behaviour) {
  const int i = FindState(state);
  if (i < 0) return false;
  states[i].behaviours.push_back(std::move(behaviour));
  return true;
}

int AnimatorController::FindState(const std::string& name) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParameter(const std::string& name) const {
  for (std::size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

}  // namespace cs
