/*
 * Poses a figure by keyframes and lets game code choose among the poses. The clip builders key
 * parts by their path under "Hips", and MakeHumanoid joins the clips into one state machine that
 * figures share. Animate puts an Animator and this component on a figure; Start then turns
 * startAction into the matching call. Those calls only write parameters, and the controller's
 * transitions decide when the figure changes state. Paths and parameter names are plain strings,
 * so a renamed body part or parameter must be changed everywhere it is used.
 */
#include "kit/CharacterAnimation.h"

#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace curbside {

namespace {

using cs::AnimationClip;
using cs::Animator;
using cs::AnimatorController;
using cs::GameObject;
using K = std::vector<cs::Keyframe>;

// The first and last keys of each track are equal, so the loop closes without a jump. The head's
// keys fall at other times than the torso's, which keeps the two from moving in step.
std::shared_ptr<AnimationClip> IdleClip() {
  auto c = std::make_shared<AnimationClip>("Idle", 3.0f, true);
  c->Rotate("Hips/Torso", K{{0, {0, 0, 0}}, {1.5f, {2.5f, 0, 0}}, {3, {0, 0, 0}}});
  c->Rotate("Hips/Torso/Head",
            K{{0, {0, 0, 0}}, {1.0f, {0, 12, 0}}, {2.2f, {-3, -10, 0}}, {3, {0, 0, 0}}});
  c->Rotate("Hips/Torso/ArmL", K{{0, {0, 0, -5}}, {1.5f, {3, 0, -8}}, {3, {0, 0, -5}}});
  c->Rotate("Hips/Torso/ArmR", K{{0, {0, 0, 5}}, {1.5f, {3, 0, 8}}, {3, {0, 0, 5}}});
  return c;
}

// Each arm swings against the leg on its own side: at time 0 LegL is at -28 and ArmL at 24. The
// hips are lowest at 0 and 0.5, when the legs are furthest apart, and highest at 0.25 and 0.75, as
// they pass, so they bob twice a cycle.
std::shared_ptr<AnimationClip> WalkClip() {
  auto c = std::make_shared<AnimationClip>("Walk", 1.0f, true);
  c->Rotate("Hips/LegL", K{{0, {-28, 0, 0}}, {0.5f, {28, 0, 0}}, {1, {-28, 0, 0}}});
  c->Rotate("Hips/LegR", K{{0, {28, 0, 0}}, {0.5f, {-28, 0, 0}}, {1, {28, 0, 0}}});
  c->Rotate("Hips/Torso/ArmL", K{{0, {24, 0, -4}}, {0.5f, {-24, 0, -4}}, {1, {24, 0, -4}}});
  c->Rotate("Hips/Torso/ArmR", K{{0, {-24, 0, 4}}, {0.5f, {24, 0, 4}}, {1, {-24, 0, 4}}});
  c->Rotate("Hips/Torso", K{{0, {4, -5, 0}}, {0.5f, {4, 5, 0}}, {1, {4, -5, 0}}});
  c->Move("Hips", K{{0, {0, -0.03f, 0}},
                    {0.25f, {0, 0.02f, 0}},
                    {0.5f, {0, -0.03f, 0}},
                    {0.75f, {0, 0.02f, 0}},
                    {1, {0, -0.03f, 0}}});
  return c;
}

// Starts and ends with the arms at Idle's resting angles, 5 and -5, so the blends on either side
// have little to cover. Head and torso hold their lean from 0.4 to 2.0 while the raised arm swings
// between 140 and 170.
std::shared_ptr<AnimationClip> CallClip() {
  auto c = std::make_shared<AnimationClip>("Call", 2.4f, false);
  c->Rotate("Hips/Torso/ArmR", K{{0, {0, 0, 5}},
                                 {0.35f, {0, 0, 165}},
                                 {0.6f, {0, 0, 140}},
                                 {0.85f, {0, 0, 170}},
                                 {1.1f, {0, 0, 140}},
                                 {1.35f, {0, 0, 170}},
                                 {1.6f, {0, 0, 140}},
                                 {1.85f, {0, 0, 165}},
                                 {2.4f, {0, 0, 5}}});
  c->Rotate("Hips/Torso/Head",
            K{{0, {0, 0, 0}}, {0.4f, {-8, 10, 0}}, {2.0f, {-8, 10, 0}}, {2.4f, {0, 0, 0}}});
  c->Rotate("Hips/Torso",
            K{{0, {0, 0, 0}}, {0.4f, {0, 0, -4}}, {2.0f, {0, 0, -4}}, {2.4f, {0, 0, 0}}});
  c->Rotate("Hips/Torso/ArmL", K{{0, {0, 0, -5}}, {2.4f, {0, 0, -5}}});
  return c;
}

// Two hops, peaking at 0.3 and 0.9, with the legs spread at each peak. The arms start and end at
// 60 rather than at Idle's 5, so a repeated cheer does not begin from hanging arms; the
// transition's blend covers the difference.
std::shared_ptr<AnimationClip> CheerClip() {
  auto c = std::make_shared<AnimationClip>("Cheer", 1.2f, false);
  c->Rotate("Hips/Torso/ArmL", K{{0, {0, 0, -60}},
                                 {0.25f, {0, 0, -155}},
                                 {0.45f, {0, 0, -135}},
                                 {0.65f, {0, 0, -160}},
                                 {0.85f, {0, 0, -135}},
                                 {1.2f, {0, 0, -60}}});
  c->Rotate("Hips/Torso/ArmR", K{{0, {0, 0, 60}},
                                 {0.25f, {0, 0, 155}},
                                 {0.45f, {0, 0, 135}},
                                 {0.65f, {0, 0, 160}},
                                 {0.85f, {0, 0, 135}},
                                 {1.2f, {0, 0, 60}}});
  c->Move("Hips", K{{0, {0, 0, 0}},
                    {0.3f, {0, 0.14f, 0}},
                    {0.6f, {0, 0, 0}},
                    {0.9f, {0, 0.14f, 0}},
                    {1.2f, {0, 0, 0}}});
  c->Rotate("Hips/LegL", K{{0, {-10, 0, 0}},
                           {0.3f, {5, 0, -4}},
                           {0.6f, {-10, 0, 0}},
                           {0.9f, {5, 0, -4}},
                           {1.2f, {-10, 0, 0}}});
  c->Rotate("Hips/LegR", K{{0, {-10, 0, 0}},
                           {0.3f, {5, 0, 4}},
                           {0.6f, {-10, 0, 0}},
                           {0.9f, {5, 0, 4}},
                           {1.2f, {-10, 0, 0}}});
  c->Rotate("Hips/Torso/Head",
            K{{0, {0, 0, 0}}, {0.3f, {-12, 0, 0}}, {0.9f, {-12, 0, 0}}, {1.2f, {0, 0, 0}}});
  return c;
}

// The arms take turns: ArmR peaks at 0.25 and ArmL at 0.75, and the torso twists and leans the
// opposite way for each.
std::shared_ptr<AnimationClip> RallyClip() {
  auto c = std::make_shared<AnimationClip>("Rally", 1.0f, false);
  c->Rotate("Hips/Torso/ArmR", K{{0, {-60, 0, 20}},
                                 {0.25f, {-170, 0, 10}},
                                 {0.5f, {-60, 0, 20}},
                                 {0.75f, {-90, 0, 25}},
                                 {1.0f, {-60, 0, 20}}});
  c->Rotate("Hips/Torso/ArmL", K{{0, {-60, 0, -20}},
                                 {0.25f, {-90, 0, -25}},
                                 {0.5f, {-60, 0, -20}},
                                 {0.75f, {-170, 0, -10}},
                                 {1.0f, {-60, 0, -20}}});
  c->Rotate("Hips/Torso", K{{0, {0, 0, 0}},
                            {0.25f, {-4, 8, 5}},
                            {0.5f, {0, 0, 0}},
                            {0.75f, {-4, -8, -5}},
                            {1.0f, {0, 0, 0}}});
  c->Rotate("Hips/Torso/Head", K{{0, {0, 0, 0}},
                                 {0.25f, {-14, 0, 0}},
                                 {0.5f, {2, 0, 0}},
                                 {0.75f, {-14, 0, 0}},
                                 {1.0f, {0, 0, 0}}});
  c->Move("Hips", K{{0, {0, 0, 0}},
                    {0.25f, {0, 0.05f, 0}},
                    {0.5f, {0, 0, 0}},
                    {0.75f, {0, 0.05f, 0}},
                    {1.0f, {0, 0, 0}}});
  return c;
}

// Walk has no direct way to Cheer or Rally. A walking figure told to cheer first blends to Idle,
// because Walking is now false, and goes on to Cheer from there.
std::shared_ptr<const AnimatorController> MakeHumanoid() {
  auto c = std::make_shared<AnimatorController>();
  c->AddBool("Walking");
  c->AddBool("Cheering");
  c->AddBool("Rallying");
  c->AddTrigger("Call");
  const int idle = c->AddState("Idle", IdleClip());
  const int walk = c->AddState("Walk", WalkClip());
  const int call = c->AddState("Call", CallClip());
  const int cheer = c->AddState("Cheer", CheerClip());
  const int rally = c->AddState("Rally", RallyClip());
  c->AddTransition(AnimatorController::kAnyState, call, {{"Call", true}}).duration = 0.25f;
  c->AddTransition(idle, walk, {{"Walking", true}}).duration = 0.25f;
  c->AddTransition(walk, idle, {{"Walking", false}}).duration = 0.25f;
  c->AddTransition(idle, cheer, {{"Cheering", true}}).duration = 0.15f;
  c->AddTransition(idle, rally, {{"Rallying", true}}).duration = 0.15f;
  // These three states are left only when their clip ends or by the Call trigger, so clearing
  // Cheering halfway lets the cheer finish. If Cheering is still set, Idle leads straight back
  // into Cheer.
  c->AddExitTransition(call, idle).duration = 0.3f;
  c->AddExitTransition(cheer, idle).duration = 0.1f;
  c->AddExitTransition(rally, idle).duration = 0.1f;
  return c;
}

}  // namespace

// Built on the first call and const from then on, since all figures without a controller of their
// own share this one object.
std::shared_ptr<const AnimatorController> CharacterAnimation::HumanoidController() {
  static const std::shared_ptr<const AnimatorController> controller = MakeHumanoid();
  return controller;
}

// An Animator already on the figure is kept, but its controller is replaced. A controller passed
// in needs the same bools and trigger, because Set and Call address them by name. Call this once
// per figure: it does not look for an earlier CharacterAnimation.
CharacterAnimation* CharacterAnimation::Animate(
    GameObject& figure, Action action, std::shared_ptr<const AnimatorController> controller) {
  auto* animator = figure.GetComponent<Animator>();
  if (!animator) animator = figure.AddComponent<Animator>();
  animator->controller = controller ? std::move(controller) : HumanoidController();
  auto* character = figure.AddComponent<CharacterAnimation>();
  character->startAction = action;
  return character;
}

// Looked up on each request, so a figure without an Animator logs a warning each time and the
// request is dropped.
Animator* CharacterAnimation::animator() const {
  Animator* a = GetComponent<Animator>();
  if (!a) cs::Log::Warning("character {}: no animator to drive", gameObject().name);
  return a;
}

void CharacterAnimation::Start() {
  switch (startAction) {
    // Nothing to set: Idle is the controller's default state.
    case Action::Idle:
      break;
    case Action::Walk:
      Walk();
      break;
    case Action::Call:
      Call();
      break;
    case Action::Cheer:
      Cheer();
      break;
    case Action::Rally:
      Rally();
      break;
  }
}

// Writes all three bools together so that an earlier action is always cleared. The callers raise
// at most one, so the transitions out of Idle never compete.
void CharacterAnimation::Set(bool walking, bool cheering, bool rallying) {
  if (Animator* a = animator()) {
    a->SetBool("Walking", walking);
    a->SetBool("Cheering", cheering);
    a->SetBool("Rallying", rallying);
  }
}

void CharacterAnimation::Idle() {
  Set(false, false, false);
}

void CharacterAnimation::Walk() {
  Set(true, false, false);
}

// Leaves the bools alone, which is how the earlier action resumes: a walking figure waves, exits
// to Idle and, with Walking still true, walks on.
void CharacterAnimation::Call() {
  if (Animator* a = animator()) a->SetTrigger("Call");
}

void CharacterAnimation::Cheer() {
  Set(false, true, false);
}

void CharacterAnimation::Rally() {
  Set(false, false, true);
}

}  // namespace curbside
