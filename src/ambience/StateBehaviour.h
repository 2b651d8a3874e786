#pragma once
// The hook on the crowd's dance states: leaving one asks the figure's
// DanceController for a new random pick. Shared by every dancer (it keeps
// nothing of its own). A hooked state on a figure without a DanceController
// is logged and skipped.
#include "platform/anim/StateMachineBehaviour.h"

namespace curbside {

class StateBehaviour : public cs::StateMachineBehaviour {
 public:
  void OnStateUpdate(cs::Animator& animator, const std::string& state) override;
  void OnStateExit(cs::Animator& animator, const std::string& state) override;
};

}  // namespace curbside
