#pragma once
// The description an animator plays: bool and trigger parameters, states
// that each play a clip, transitions between them on conditions and exit
// times, and the hooks attached to states. Built in code, then shared
// read-only (through shared_ptr) by every animator that uses it; copy it
// to make a variant (another figure's hooks).
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/StateMachineBehaviour.h"

namespace cs {

class AnimatorController {
 public:
  // A transition from any state (checked before the current state's own).
  static constexpr int kAnyState = -1;

  enum class ParameterType { Bool, Trigger };
  struct Parameter {
    std::string name;
    ParameterType type = ParameterType::Bool;
    bool defaultValue = false;
  };

  struct Condition {
    std::string parameter;
    // A bool must have this value; a trigger must be set (and is used up
    // when its transition is taken).
    bool value = true;
  };

  struct Transition {
    int from = kAnyState;
    int to = 0;
    std::vector<Condition> conditions;
    // Taken only once the state has played this fraction of its clip
    // (1 = one full play); with no conditions, taken then by itself.
    bool hasExitTime = false;
    float exitTime = 1.0f;
    // Seconds of cross-fade from the pose left behind.
    float duration = 0.2f;
  };

  struct State {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
    float speed = 1.0f;
    std::vector<std::shared_ptr<StateMachineBehaviour>> behaviours;
  };

  std::vector<Parameter> parameters;
  std::vector<State> states;
  std::vector<Transition> transitions;
  int defaultState = 0;

  void AddBool(std::string name, bool defaultValue = false);
  void AddTrigger(std::string name);
  // Returns the new state's index; the first state added is the default.
  int AddState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed = 1.0f);
  Transition& AddTransition(int from, int to, std::vector<Condition> conditions = {});
  // from -> to once `exitTime` of the clip has played (and the conditions hold).
  Transition& AddExitTransition(int from, int to, float exitTime = 1.0f,
                                std::vector<Condition> conditions = {});
  // Attaches `behaviour` to the named state; false when there is none.
  bool AddBehaviour(const std::string& state, std::shared_ptr<StateMachineBehaviour> behaviour);

  int FindState(const std::string& name) const;
  int FindParameter(const std::string& name) const;
};

}  // namespace cs
