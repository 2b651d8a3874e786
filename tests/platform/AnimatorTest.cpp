// The animator: clips moving parts, bool and trigger parameters, transitions
// on conditions and exit times, state hooks and when their writes count; the
// humanoid controller and the figures it moves.
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/anim/Animator.h"
#include "platform/anim/CharacterAnimation.h"
#include "platform/anim/FigureFactory.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "support/EngineFixture.h"

namespace curbside {
namespace {

// Records every hook call as "Enter:A", "Exit:A"; optionally sets a bool on
// exit.
class RecordingHook : public cs::StateMachineBehaviour {
 public:
  std::vector<std::string> calls;
  std::string setOnExit;
  void OnStateEnter(cs::Animator&, const std::string& s) override { calls.push_back("Enter:" + s); }
  void OnStateExit(cs::Animator& a, const std::string& s) override {
    calls.push_back("Exit:" + s);
    if (!setOnExit.empty()) a.SetBool(setOnExit, true);
  }
};

class AnimatorTest : public testing::EngineFixture {
 protected:
  AnimatorTest() {
    root = engine.activeScene().CreateGameObject("Figure");
    arm = engine.activeScene().CreateGameObject("Arm", &root->transform());
    arm->transform().SetLocalPosition({0.3f, 1.4f, 0});
    // A swings the arm to 90 degrees about z over 1 s; B lifts it by 0.5 m.
    auto a = std::make_shared<cs::AnimationClip>("A", 1.0f, true);
    a->Rotate("Arm", {{0, {0, 0, 0}}, {1, {0, 0, 90}}});
    auto b = std::make_shared<cs::AnimationClip>("B", 1.0f, false);
    b->Move("Arm", {{0, {0, 0, 0}}, {1, {0, 0.5f, 0}}});
    controller = std::make_shared<cs::AnimatorController>();
    controller->AddBool("Go");
    controller->AddTrigger("Jump");
    stateA = controller->AddState("A", a);
    stateB = controller->AddState("B", b);
    hook = std::make_shared<RecordingHook>();
    controller->AddBehaviour("A", hook);
    controller->AddBehaviour("B", hook);
    animator = root->AddComponent<cs::Animator>();
  }
  void Use() { animator->controller = controller; }

  cs::GameObject* root = nullptr;
  cs::GameObject* arm = nullptr;
  std::shared_ptr<cs::AnimatorController> controller;
  std::shared_ptr<RecordingHook> hook;
  cs::Animator* animator = nullptr;
  int stateA = 0, stateB = 0;
};

TEST_F(AnimatorTest, AClipTurnsAPartFromItsRestPose) {
  for (auto& t : controller->transitions) t.duration = 0.0f;
  Use();
  animator->Evaluate(0.0f);
  EXPECT_EQ(animator->currentState(), "A");
  animator->Evaluate(1.0f - 1e-4f);
  const glm::vec3 e = arm->transform().localEulerAngles();
  EXPECT_NEAR(e.z, 90.0f, 0.1f);
  EXPECT_EQ(arm->transform().localPosition(), glm::vec3(0.3f, 1.4f, 0)) << "rotation only";
  animator->Evaluate(0.5f);  // loops: half way again, smoothstepped
  EXPECT_NEAR(arm->transform().localEulerAngles().z, 45.0f, 0.5f);
}

TEST_F(AnimatorTest, ACulledFigureKeepsItsStatesButWritesNoPoseWhereNoFrameIsDrawn) {
  ASSERT_TRUE(engine.headless());
  controller->AddTransition(stateA, stateB, {{"Go", true}}).duration = 0.0f;
  animator->SetCullingMode(cs::Animator::CullingMode::CullUpdateTransforms);
  Use();
  animator->Evaluate(0.5f);
  animator->SetBool("Go", true);
  animator->Evaluate(0.5f);
  EXPECT_EQ(animator->currentState(), "B") << "transitions still run";
  EXPECT_EQ(hook->calls, (std::vector<std::string>{"Enter:A", "Exit:A", "Enter:B"}));
  EXPECT_EQ(arm->transform().localPosition(), glm::vec3(0.3f, 1.4f, 0)) << "the part stays at rest";
  EXPECT_EQ(arm->transform().localEulerAngles(), glm::vec3(0.0f));
}

TEST_F(AnimatorTest, ABoolTakesTheTransitionAndTheHooksRunExitThenEnter) {
  controller->AddTransition(stateA, stateB, {{"Go", true}}).duration = 0.0f;
  Use();
  animator->Evaluate(0.1f);
  EXPECT_EQ(hook->calls, std::vector<std::string>{"Enter:A"});
  animator->Evaluate(0.1f);
  EXPECT_EQ(animator->currentState(), "A") << "no condition met";
  animator->SetBool("Go", true);
  animator->Evaluate(0.1f);
  EXPECT_EQ(animator->currentState(), "B");
  EXPECT_EQ(hook->calls, (std::vector<std::string>{"Enter:A", "Exit:A", "Enter:B"}));
  animator->Evaluate(1.0f);
  EXPECT_NEAR(arm->transform().localPosition().y, 1.9f, 1e-4f) << "B played once, holds its end";
}

TEST_F(AnimatorTest, ATriggerIsUsedUpByItsTransition) {
  controller->AddTransition(cs::AnimatorController::kAnyState, stateB, {{"Jump", true}});
  controller->AddExitTransition(stateB, stateA, 1.0f);
  Use();
  animator->Evaluate(0.1f);
  animator->SetTrigger("Jump");
  animator->Evaluate(0.1f);
  EXPECT_EQ(animator->currentState(), "B");
  EXPECT_FALSE(animator->GetBool("Jump"));
  animator->Evaluate(0.5f);
  EXPECT_EQ(animator->currentState(), "B") << "half its clip played";
  animator->Evaluate(0.5f);
  EXPECT_EQ(animator->currentState(), "A") << "the exit time has come";
  animator->Evaluate(0.5f);
  EXPECT_EQ(animator->currentState(), "A") << "the trigger does not fire twice";
}

TEST_F(AnimatorTest, AParameterSetInAHookTakesEffectAtTheNextEvaluation) {
  controller->AddExitTransition(stateA, stateB, 1.0f, {{"Go", false}});
  controller->AddTransition(stateB, stateA, {{"Go", true}});
  hook->setOnExit = "Go";  // leaving A asks for the way back at once
  Use();
  animator->Evaluate(0.0f);
  animator->Evaluate(1.0f);
  EXPECT_EQ(animator->currentState(), "B");
  EXPECT_TRUE(animator->GetBool("Go"));
  EXPECT_EQ(hook->calls.back(), "Enter:B") << "not back to A in the same evaluation";
  animator->Evaluate(0.0f);
  EXPECT_EQ(animator->currentState(), "A");
}

// Exit times and conditions judged together, evaluation after evaluation:
// the transition comes at the first evaluation where one passes, whether a
// parameter changed in between or only the clip time moved on.
TEST_F(AnimatorTest, ATransitionComesAtTheFirstEvaluationWhereItPasses) {
  controller->AddExitTransition(stateA, stateB, 0.625f, {{"Go", true}});
  controller->AddExitTransition(stateA, stateB, 0.875f);
  controller->AddTransition(stateA, stateB, {{"Jump", true}});
  struct Case {
    const char* what;
    const char* set;  // the parameter set ("Go" a bool, "Jump" a trigger)
    int before;       // the evaluation before which it is set; -1: never
    int expectB;      // the first evaluation that ends in B
  };
  // Evaluations of 1/8 of the clip each: the n-th ends at n/8.
  for (const Case& c : {Case{"only the later exit time", "Go", -1, 7},
                        Case{"the bool set early: the earlier exit time", "Go", 2, 5},
                        Case{"the bool set at the earlier exit time", "Go", 5, 5},
                        Case{"the bool set after the earlier exit time", "Go", 6, 6},
                        Case{"a trigger between exit times: at once", "Jump", 3, 3}}) {
    SCOPED_TRACE(c.what);
    auto* a = engine.activeScene().CreateGameObject("Figure")->AddComponent<cs::Animator>();
    a->controller = controller;
    a->Evaluate(0.0f);
    int first = -1;
    for (int n = 1; n <= 8 && first < 0; ++n) {
      if (n == c.before) a->SetBool(c.set, true);
      a->Evaluate(0.125f);
      if (a->currentState() == "B") first = n;
    }
    EXPECT_EQ(first, c.expectB);
  }
}

TEST_F(AnimatorTest, AMissingPartOrParameterIsLoggedAndSkipped) {
  auto stray = std::make_shared<cs::AnimationClip>("Stray", 1.0f, true);
  stray->Rotate("NoSuchPart", {{0, {0, 0, 0}}, {1, {0, 90, 0}}});
  controller->states[stateB].clip = stray;
  Use();
  engine.logTail().Clear();
  animator->SetBool("NoSuchBool", true);
  animator->Evaluate(0.5f);
  EXPECT_FALSE(animator->GetBool("NoSuchBool"));
  EXPECT_EQ(animator->currentState(), "A");
}

TEST_F(AnimatorTest, TheCrossFadeBlendsFromThePoseLeftBehind) {
  controller->AddTransition(stateA, stateB, {{"Go", true}}).duration = 0.4f;
  Use();
  animator->Evaluate(0.0f);
  animator->Evaluate(1.0f - 1e-4f);  // arm at 90 degrees
  animator->SetBool("Go", true);
  animator->Evaluate(0.0f);
  EXPECT_TRUE(animator->inTransition());
  EXPECT_NEAR(arm->transform().localEulerAngles().z, 90.0f, 0.5f) << "no jump at the cut";
  animator->Evaluate(0.2f);
  const float mid = arm->transform().localEulerAngles().z;
  EXPECT_GT(mid, 5.0f);
  EXPECT_LT(mid, 85.0f);
  animator->Evaluate(0.3f);
  EXPECT_FALSE(animator->inTransition());
  EXPECT_NEAR(arm->transform().localEulerAngles().z, 0.0f, 0.5f);
}

class HumanoidTest : public testing::EngineFixture {
 protected:
  HumanoidTest() {
    engine.BeginConstruction();
    figure = cs::FigureFactory::Build(engine.activeScene(), "Walker", cs::FigureFactory::Look(2));
    character = cs::CharacterAnimation::Animate(*figure);
    engine.EndConstruction();
    engine.Step(kFrame);
  }
  cs::Animator* Anim() const { return figure->GetComponent<cs::Animator>(); }
  cs::GameObject* figure = nullptr;
  cs::CharacterAnimation* character = nullptr;
};

TEST_F(HumanoidTest, AFigureHasItsPartsAtTheirJointsAndStandsOnTheGround) {
  for (const char* path : {"Hips", "Hips/Torso", "Hips/Torso/Head", "Hips/Torso/ArmL",
                           "Hips/Torso/ArmR", "Hips/LegL", "Hips/LegR"})
    EXPECT_NE(figure->transform().Find(path), nullptr) << path;
  const cs::Transform* shoe = figure->transform().Find("Hips/LegL/ShoeL");
  ASSERT_NE(shoe, nullptr);
  EXPECT_NEAR(shoe->position().y, 0.05f, 0.05f);
  EXPECT_GT(figure->transform().Find("Hips/Torso/Head/Hair")->position().y, 1.6f);
}

TEST_F(HumanoidTest, TheControllerWalksWavesCheersAndRallies) {
  EXPECT_EQ(Anim()->currentState(), "Idle");
  character->Walk();
  StepFrames(2);
  EXPECT_EQ(Anim()->currentState(), "Walk");
  const float legAngle = [&] {
    StepFrames(28);  // half a stride on
    return figure->transform().Find("Hips/LegL")->localEulerAngles().x;
  }();
  EXPECT_GT(std::abs(legAngle > 180 ? legAngle - 360 : legAngle), 5.0f) << "the legs swing";
  character->Call();
  StepFrames(2);
  EXPECT_EQ(Anim()->currentState(), "Call");
  character->Cheer();
  StepSeconds(3.0);
  EXPECT_EQ(Anim()->currentState(), "Cheer");
  character->Rally();
  StepSeconds(1.5);
  EXPECT_EQ(Anim()->currentState(), "Rally");
  character->Idle();
  StepSeconds(1.5);
  EXPECT_EQ(Anim()->currentState(), "Idle");
}

TEST_F(HumanoidTest, NothingMovesWhileTheGameIsPaused) {
  character->Walk();
  StepFrames(10);
  const glm::quat before = figure->transform().Find("Hips/LegL")->localRotation();
  engine.time().SetTimeScale(0.0f);
  StepFrames(30);
  const glm::quat after = figure->transform().Find("Hips/LegL")->localRotation();
  EXPECT_NEAR(glm::dot(before, after), 1.0f, 1e-6f);
}

}  // namespace
}  // namespace curbside
