#pragma once
// Base of the hooks attached to states of an animator's state machine. The
// animator calls them inside its evaluation: OnStateEnter when it enters the
// state, OnStateUpdate on every evaluation spent in it, OnStateExit when it
// leaves it. Parameters a hook sets are read from the next evaluation on.
//
// Lifetime: one hook object is shared by every animator that uses the
// controller, so a hook keeps no per-figure state; it gets the animator.
#include <string>

namespace cs {

class Animator;

class StateMachineBehaviour {
 public:
  virtual ~StateMachineBehaviour() = default;
  virtual void OnStateEnter(Animator& /*animator*/, const std::string& /*state*/) {}
  virtual void OnStateUpdate(Animator& /*animator*/, const std::string& /*state*/) {}
  virtual void OnStateExit(Animator& /*animator*/, const std::string& /*state*/) {}
};

}  // namespace cs
