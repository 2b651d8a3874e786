// The game's humanoid figures: their parts at their joints, standing on the
// ground, and the character animation that walks, waves, cheers and rallies
// them, held still by the pause.
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "kit/CharacterAnimation.h"
#include "kit/FigureFactory.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "support/EngineFixture.h"

namespace curbside {
namespace {

// Builds one figure through the factory, hands it to the character animation and steps the engine
// to drive both. The constructor does the building and runs one frame, so each test begins with
// the animator already in its first state. The tests then call pose methods on the character and
// read the outcome from the animator's state name or from joint transforms found by path.
class HumanoidTest : public testing::EngineFixture {
 protected:
  HumanoidTest() {
    BeginConstruction();
    figure = FigureFactory::Build(activeScene(), "Walker", FigureFactory::Look(2));
    character = CharacterAnimation::Animate(*figure);
    EndConstruction();
    Step(kFrame);
  }
  cs::Animator* Anim() const { return figure->GetComponent<cs::Animator>(); }
  cs::GameObject* figure = nullptr;
  CharacterAnimation* character = nullptr;
};

TEST_F(HumanoidTest, AFigureHasItsPartsAtTheirJointsAndStandsOnTheGround) {
  for (const char* path : {"Hips", "Hips/Torso", "Hips/Torso/Head", "Hips/Torso/ArmL",
                           "Hips/Torso/ArmR", "Hips/LegL", "Hips/LegR"})
    EXPECT_NE(figure->transform().Find(path), nullptr) << path;
  const cs::Transform* shoe = figure->transform().Find("Hips/LegL/ShoeL");
  ASSERT_NE(shoe, nullptr);
  // The tolerance equals the target, so the shoe may sit anywhere from 0 to 0.1 above the ground.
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
  // Angles above 180 are folded to negative ones first: 350 becomes -10, a swing of 10 degrees.
  // Without the fold a nearly still leg at 359.9 would pass.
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
  time().SetTimeScale(0.0f);
  StepFrames(30);
  const glm::quat after = figure->transform().Find("Hips/LegL")->localRotation();
  // Unit quaternions have a dot product of 1 when they are the same rotation, so one number covers
  // all axes.
  EXPECT_NEAR(glm::dot(before, after), 1.0f, 1e-6f);
}

}  // namespace
}  // namespace curbside
