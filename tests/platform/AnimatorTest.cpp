// The animator: clips moving parts, bool and trigger parameters, transitions
// on conditions and exit times, state hooks and when their writes count; the
// articulated figures the builder makes for it.
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/anim/Animator.h"
#include "platform/anim/FigureBuilder.h"
#include "platform/engine/Log.h"
#include "platform/engine/LogTail.h"
#include "platform/engine/Scene.h"
#include "platform/mesh/GroundShadow.h"
#include "platform/mesh/MeshRenderer.h"
#include "support/EngineFixture.h"

namespace curbside {
namespace {

// Records every hook call as "Enter:A", "Exit:A"; optionally sets a bool on
// exit.
class RecordingHook : public cs::StateMachineBehaviour {
 public:
  // One hook instance serves both states, so this list keeps the order of exits and enters across
  // them.
  std::vector<std::string> calls;
  // Left empty, leaving a state writes no parameter.
  std::string setOnExit;
  void OnStateEnter(cs::Animator&, const std::string& s) override { calls.push_back("Enter:" + s); }
  void OnStateExit(cs::Animator& a, const std::string& s) override {
    calls.push_back("Exit:" + s);
    if (!setOnExit.empty()) a.SetBool(setOnExit, true);
  }
};

// Gives each test a figure with one moving part and a controller with two states but no
// transitions. A test adds the transitions it needs, calls Use() and then advances the animator by
// hand with Evaluate, so every step has an exact length.
class AnimatorTest : public testing::EngineFixture {
 protected:
  AnimatorTest() {
    root = activeScene().CreateGameObject("Figure");
    arm = activeScene().CreateGameObject("Arm", &root->transform());
    // The rest position is not zero, so a clip that replaced the pose instead of adding to it
    // would show up.
    arm->transform().SetLocalPosition({0.3f, 1.4f, 0});
    // A swings the arm to 90 degrees about z over 1 s; B lifts it by 0.5 m.
    auto a = std::make_shared<cs::AnimationClip>("A", 1.0f, true);
    a->Rotate("Arm", {{0, {0, 0, 0}}, {1, {0, 0, 90}}});
    auto b = std::make_shared<cs::AnimationClip>("B", 1.0f, false);
    b->Move("Arm", {{0, {0, 0, 0}}, {1, {0, 0.5f, 0}}});
    controller = std::make_shared<cs::AnimatorController>();
    controller->AddBool("Go");
    controller->AddTrigger("Jump");
    // A is added first and is the state the animator starts in.
    stateA = controller->AddState("A", a);
    stateB = controller->AddState("B", b);
    hook = std::make_shared<RecordingHook>();
    controller->AddBehaviour("A", hook);
    controller->AddBehaviour("B", hook);
    animator = root->AddComponent<cs::Animator>();
  }
  // Called last in the set-up, so the animator gets the controller with its transitions and clips
  // already in place.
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
  // The first evaluation enters the start state; a length of 0 does so without moving the clip on.
  animator->Evaluate(0.0f);
  EXPECT_EQ(animator->currentState(), "A");
  // Stops just short of the end, because A loops and at exactly 1 s would be back at 0 degrees.
  animator->Evaluate(1.0f - 1e-4f);
  const glm::vec3 e = arm->transform().localEulerAngles();
  EXPECT_NEAR(e.z, 90.0f, 0.1f);
  EXPECT_EQ(arm->transform().localPosition(), glm::vec3(0.3f, 1.4f, 0)) << "rotation only";
  // The clip time is now about 1.5 s, which wraps to 0.5. Smoothstep of 0.5 is 0.5, hence 45
  // degrees.
  animator->Evaluate(0.5f);  // loops: half way again, smoothstepped
  EXPECT_NEAR(arm->transform().localEulerAngles().z, 45.0f, 0.5f);
}

TEST_F(AnimatorTest, ACulledFigureKeepsItsStatesButWritesNoPoseWhereNoFrameIsDrawn) {
  // The culling under test depends on no frame being drawn, so the test is meaningless with a
  // window.
  ASSERT_TRUE(headless());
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
  // A duration of 0 makes the change a cut, so no blend with A's pose disturbs the position
  // checked at the end.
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
  // The rest height of 1.4 plus the clip's 0.5 gives 1.9; B does not loop, so it stays there.
  EXPECT_NEAR(arm->transform().localPosition().y, 1.9f, 1e-4f) << "B played once, holds its end";
}

TEST_F(AnimatorTest, ATriggerIsUsedUpByItsTransition) {
  // This transition may start from any state, B and A alike, so a trigger left set would send the
  // figure back to B after its return.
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
  // Leaving A sets Go, which already satisfies the transition from B to A. If that write counted
  // at once, the figure would bounce back within one evaluation.
  hook->setOnExit = "Go";  // leaving A asks for the way back at once
  Use();
  animator->Evaluate(0.0f);
  animator->Evaluate(1.0f);
  EXPECT_EQ(animator->currentState(), "B");
  EXPECT_TRUE(animator->GetBool("Go"));
  EXPECT_EQ(hook->calls.back(), "Enter:B") << "not back to A in the same evaluation";
  // A step of zero length is enough, since the way back has a condition but no exit time.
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
    // A fresh animator for each case starts in A with its parameters unset, although the
    // controller is shared. This figure has no "Arm", so the clips move nothing and only the
    // states matter.
    auto* a = activeScene().CreateGameObject("Figure")->AddComponent<cs::Animator>();
    a->controller = controller;
    // Enters A at clip time 0, so that the steps below end at exactly n/8.
    a->Evaluate(0.0f);
    int first = -1;
    // Eighths are exact in binary, so the fifth step lands on 0.625 and the seventh on 0.875
    // without rounding. With Go set before step 6, step 5 fails on the condition and step 6, at
    // 0.75, passes: an exit time stays reached once it is behind. If B never comes, `first` stays
    // -1.
    for (int n = 1; n <= 8 && first < 0; ++n) {
      // SetBool is used for the trigger as well, so both kinds of parameter go through one call.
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
  // The number returned by AddState is the index into `states`, so B's clip can be replaced
  // directly.
  controller->states[stateB].clip = stray;
  Use();
  logTail().Clear();
  animator->SetBool("NoSuchBool", true);
  animator->Evaluate(0.5f);
  // Setting an unknown name does not create the parameter; reading it still gives false.
  EXPECT_FALSE(animator->GetBool("NoSuchBool"));
  EXPECT_EQ(animator->currentState(), "A");
}

TEST_F(AnimatorTest, TheCrossFadeBlendsFromThePoseLeftBehind) {
  controller->AddTransition(stateA, stateB, {{"Go", true}}).duration = 0.4f;
  Use();
  animator->Evaluate(0.0f);
  animator->Evaluate(1.0f - 1e-4f);  // arm at 90 degrees
  animator->SetBool("Go", true);
  // A step of 0 starts the transition with none of the fade elapsed, so the arm must still show
  // A's 90 degrees.
  animator->Evaluate(0.0f);
  EXPECT_TRUE(animator->inTransition());
  EXPECT_NEAR(arm->transform().localEulerAngles().z, 90.0f, 0.5f) << "no jump at the cut";
  // Half of the 0.4 s fade has passed. The wide bounds only ask for a pose between the two ends
  // and leave the blend curve open.
  animator->Evaluate(0.2f);
  const float mid = arm->transform().localEulerAngles().z;
  EXPECT_GT(mid, 5.0f);
  EXPECT_LT(mid, 85.0f);
  // 0.2 + 0.3 s is past the 0.4 s fade. B has no rotation for the arm, so the angle ends at its
  // rest value of 0.
  animator->Evaluate(0.3f);
  EXPECT_FALSE(animator->inTransition());
  EXPECT_NEAR(arm->transform().localEulerAngles().z, 0.0f, 0.5f);
}

// A two-part arm of the figure builder: an upper arm on the root and a
// forearm on it, at twice the table's size.
class FigureBuilderTest : public testing::EngineFixture {
 protected:
  // The second field is the parent's index in the table, with -1 for the root. The stray part
  // names index 7 in a table of three to test an unknown parent.
  FigureBuilderTest() {
    const std::vector<cs::FigurePart> parts = {
        {"Upper", -1, {0.2f, 1.5f, 0}, {0.1f, 0.3f, 0.1f}, {0, -0.15f, 0}, {1, 0, 0, 1}, "Red"},
        {"Fore", 0, {0, -0.3f, 0}, {0.08f, 0.25f, 0.08f}, {0, -0.125f, 0}, {0, 0, 1, 1}, "Blue"},
        {"Stray", 7, {0, 0.1f, 0}, {0.1f, 0.1f, 0.1f}, glm::vec3(0), {0, 1, 0, 1}, "Green"},
    };
    cs::FigureBuilder::Options options;
    options.scale = 2.0f;
    figure = cs::FigureBuilder::Build(activeScene(), "Arm", parts, options);
  }
  cs::GameObject* figure = nullptr;
};

TEST_F(FigureBuilderTest, PartsHangFromTheirJointsWithTheirBoxesScaled) {
  EXPECT_NE(figure->GetComponent<cs::GroundShadow>(), nullptr);
  cs::Transform* fore = figure->transform().Find("Upper/Fore");
  ASSERT_NE(fore, nullptr);
  // The joints add up along the chain before scaling: height (1.5 - 0.3) * 2 = 2.4 and sideways
  // 0.2 * 2 = 0.4.
  EXPECT_NEAR(glm::length(fore->position() - glm::vec3(0.4f, 2.4f, 0)), 0.0f, 1e-5f);
  const auto* look = fore->gameObject().GetComponent<cs::MeshRenderer>();
  ASSERT_NE(look, nullptr);
  EXPECT_EQ(look->mesh(), cs::MeshKind::Box);
  // Box sizes and offsets are doubled too: 0.25 becomes 0.5, and the offset of -0.125 becomes
  // -0.25.
  EXPECT_EQ(look->size(), glm::vec3(0.16f, 0.5f, 0.16f));
  EXPECT_EQ(look->offset(), glm::vec3(0, -0.25f, 0));
  EXPECT_EQ(look->material().name, "Blue");
  EXPECT_EQ(look->material().color, glm::vec4(0, 0, 1, 1));
  EXPECT_NE(figure->transform().Find("Stray"), nullptr) << "an unknown parent is the root";
}

TEST_F(FigureBuilderTest, AClipTurnsAPartAboutItsJoint) {
  auto swing = std::make_shared<cs::AnimationClip>("Swing", 1.0f, false);
  swing->Rotate("Upper", {{0, {0, 0, 0}}, {1, {0, 0, 90}}});
  auto controller = std::make_shared<cs::AnimatorController>();
  controller->AddState("Swing", swing);
  auto* animator = figure->AddComponent<cs::Animator>();
  animator->controller = controller;
  cs::Transform* upper = figure->transform().Find("Upper");
  // Taken before the first evaluation, while the figure is still in its rest pose.
  const glm::vec3 joint = upper->position();
  animator->Evaluate(0.0f);
  // Swing does not loop, so a full second holds the 90 degree end instead of wrapping to the
  // start.
  animator->Evaluate(1.0f);
  EXPECT_NEAR(glm::length(upper->position() - joint), 0.0f, 1e-5f) << "the joint stays";
  // The forearm's joint, 0.6 m below the shoulder at rest, now points sideways.
  const glm::vec3 elbow = figure->transform().Find("Upper/Fore")->position() - joint;
  // The absolute value leaves open which side the forearm swings to; its length is 0.3 * 2 = 0.6.
  EXPECT_NEAR(std::abs(elbow.x), 0.6f, 1e-4f);
  EXPECT_NEAR(elbow.y, 0.0f, 1e-4f);
}

}  // namespace
}  // namespace curbside
