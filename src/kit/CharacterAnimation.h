#pragma once
// The character-animation controller of a figure made by FigureFactory: it
// drives the figure's Animator through the humanoid controller's parameters,
// so game code asks for an action rather than for states.
//
// The humanoid controller: states "Idle" (breathing, the default), "Walk",
// "Call" (one arm waved overhead), "Cheer" (arms up, hopping) and "Rally"
// (fists pumped in turn); bools "Walking", "Cheering", "Rallying" and the
// trigger "Call". Idle goes to Walk while Walking, to Cheer while Cheering,
// to Rally while Rallying; Walk returns to Idle when Walking ends; Call,
// Cheer and Rally each play their clip once and return to Idle (from where
// a dance that is still asked for starts again); the trigger Call is taken
// from any state.
//
// Lifetime: a component beside the figure's Animator. The shared humanoid
// controller lives for the process.
#include <memory>

#include "platform/anim/AnimatorController.h"
#include "platform/engine/Component.h"

namespace cs {
class Animator;
class GameObject;
}  // namespace cs

namespace curbside {

class CharacterAnimation : public cs::Component {
 public:
  enum class Action { Idle, Walk, Call, Cheer, Rally };

  // What the figure does from its start on; set where the scene is built.
  Action startAction = Action::Idle;

  void Start() override;

  void Idle();
  void Walk();
  // Waves once, from whatever the figure is doing, then goes on with it.
  void Call();
  void Cheer();
  void Rally();

  static std::shared_ptr<const cs::AnimatorController> HumanoidController();

  // An Animator with the humanoid controller (or `controller`) and this
  // component on `figure`; returns the controller component.
  static CharacterAnimation* Animate(
      cs::GameObject& figure, Action action = Action::Idle,
      std::shared_ptr<const cs::AnimatorController> controller = nullptr);

 private:
  cs::Animator* animator() const;
  void Set(bool walking, bool cheering, bool rallying);
};

}  // namespace curbside
