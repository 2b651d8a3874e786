// The dancing crowd: the random picks of DanceController, the hook on the
// dance states that asks for them, and figures missing their parts.
#include <string>

#include "ambience/DanceController.h"
#include "ambience/StateBehaviour.h"
#include "kit/CharacterAnimation.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "scenes/ShowcaseParts.h"
#include "support/EngineFixture.h"

namespace curbside {
namespace {

class CrowdTest : public testing::EngineFixture {
 protected:
  // The dances are kept up only where frames are drawn; these tests watch them.
  CrowdTest() { SetPresentHeadless(true); }
  // Returns the figure before a frame has run; the tests step at least once before they read what
  // its components chose.
  cs::GameObject* BuildDancer() {
    BeginConstruction();
    cs::GameObject* fan = ShowcaseParts::Dancer(activeScene(), nullptr, "Fan", 3);
    EndConstruction();
    return fan;
  }
};

TEST_F(CrowdTest, ADancerStartsOnOneDanceAndTheBoolsSayWhich) {
  cs::GameObject* fan = BuildDancer();
  Step(kFrame);
  auto* dance = fan->GetComponent<DanceController>();
  auto* anim = fan->GetComponent<cs::Animator>();
  ASSERT_TRUE(dance->anim);
  // The pick sets exactly one of the two bools: 1 means Rallying, 0 means Cheering.
  EXPECT_EQ(anim->GetBool("Rallying"), dance->randomValue == 1);
  EXPECT_EQ(anim->GetBool("Cheering"), dance->randomValue == 0);
  // The animator follows the bools through its transitions, so the state is checked a few frames
  // later than the bools.
  StepFrames(3);
  EXPECT_EQ(anim->currentState(), dance->randomValue == 1 ? "Rally" : "Cheer");
}

TEST_F(CrowdTest, OverManyDanceExitsBothDancesComeUpAboutHalfTheTimeWithRuns) {
  cs::GameObject* fan = BuildDancer();
  Step(kFrame);
  auto* dance = fan->GetComponent<DanceController>();
  auto* anim = fan->GetComponent<cs::Animator>();
  int picks[2] = {0, 0};
  // The dance picked at the start counts as a run of one, so the first pick after it can already
  // extend the run.
  int longestRun = 1, run = 1, exits = 0;
  std::string last = anim->currentState();
  int lastPick = dance->randomValue;
  // Each time the figure comes into a dance, note which one it is.
  for (int frame = 0; frame < 60 * 60 * 12 && exits < 600; ++frame) {
    Step(kFrame);
    const std::string now = anim->currentState();
    // A repeated dance is seen only because the figure passes through another state in between;
    // going straight from Cheer to Cheer would not be counted.
    if (now != last && (now == "Cheer" || now == "Rally")) {
      const int pick = now == "Rally" ? 1 : 0;
      ++picks[pick];
      run = pick == lastPick ? run + 1 : 1;
      longestRun = std::max(longestRun, run);
      lastPick = pick;
      ++exits;
    }
    last = now;
  }
  // Fails when the loop ran out of its 43,200 frames before it saw 600 dances, which would make
  // the counts below meaningless.
  ASSERT_GE(exits, 600);
  // For 600 fair picks the standard deviation is about 12, so 45 either way is well over three of
  // them and still catches a clear bias.
  EXPECT_NEAR(picks[0], 300, 45);
  EXPECT_NEAR(picks[1], 300, 45);
  // Strict alternation would also give 300 each, but its longest run would be 1.
  EXPECT_GE(longestRun, 4) << "the same dance comes again half of the time";
}

TEST_F(CrowdTest, TheCrowdDrawsFromTheAmbientStreamNotTheGamesOwn) {
  // Gives the first number of an untouched stream seeded with 42. The comparison needs the
  // fixture's engine to have the same seed.
  cs::Engine reference{
      cs::EngineConfig{.headless = true, .seed = 42, .webBase = curbside::testing::kNoWebOrigin}};
  const int expected = reference.random().Range(0, 1000);
  BuildDancer();
  StepSeconds(10.0);
  // Had the crowd drawn from this stream, the draw here would be a later one in the sequence and
  // almost surely differ.
  EXPECT_EQ(random().Range(0, 1000), expected);
}

TEST_F(CrowdTest, AFigureWithoutAnAnimatorOrADanceControllerIsSkipped) {
  BeginConstruction();
  cs::GameObject* bare = activeScene().CreateGameObject("Bare");
  auto* dance = bare->AddComponent<DanceController>();
  cs::GameObject* plain = activeScene().CreateGameObject("Plain");
  // Works on a copy, so the added behaviour does not end up in the controller that
  // HumanoidController returns.
  auto graph =
      std::make_shared<cs::AnimatorController>(*curbside::CharacterAnimation::HumanoidController());
  graph->AddBehaviour("Cheer", std::make_shared<StateBehaviour>());
  curbside::CharacterAnimation::Animate(*plain, curbside::CharacterAnimation::Action::Cheer, graph);
  EndConstruction();
  StepSeconds(5.0);  // several Cheer exits with no DanceController to ask
  EXPECT_FALSE(dance->anim);
  // With nobody to pick again, the bool keeps its value through the exits.
  EXPECT_EQ(plain->GetComponent<cs::Animator>()->GetBool("Cheering"), true);
}

TEST_F(CrowdTest, ShowroomAndFinishCrowdsStandWhereTheyAreAskedFacingIn) {
  BeginConstruction();
  cs::GameObject* crowd = ShowcaseParts::Crowd(activeScene(), nullptr, "Ring", {0, 0, 0}, 6.0f, 8);
  EndConstruction();
  ASSERT_EQ(crowd->transform().childCount(), 8u);
  for (std::size_t i = 0; i < 8; ++i) {
    const cs::Transform* fan = crowd->transform().GetChild(i);
    const glm::vec3 p = fan->position();
    EXPECT_NEAR(glm::length(glm::vec2(p.x, p.z)), 6.0f, 0.4f);
    // The ring is centred on the origin, so the normalised position points outward; below -0.99
    // means facing inward to within about 8 degrees.
    EXPECT_LT(glm::dot(fan->forward(), glm::normalize(p)), -0.99f) << "faces the centre";
    EXPECT_NE(fan->gameObject().GetComponent<DanceController>(), nullptr);
  }
}

}  // namespace
}  // namespace curbside
