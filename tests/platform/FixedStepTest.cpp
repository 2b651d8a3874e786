// The drawn loop's fixed game step: frames at any display rate step the
// game at 60 Hz, and the poses drawn between two steps lie between the
// poses of those steps, so motion is smooth at 144 Hz and the rules counted
// per step (routines, physics, fuel) run as at 60.
#include <cmath>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/StepClock.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/mesh/MeshRenderer.h"
#include "platform/mesh/RenderServer.h"
#include "support/EngineFixture.h"

namespace {

struct RateCase {
  double hz;
  int framesInASecond;
};

TEST(StepClockTest, AnyDisplayRateStepsTheGameSixtyTimesASecond) {
  const std::vector<RateCase> cases = {{60, 60}, {75, 75}, {120, 120}, {144, 144}, {240, 240}};
  for (const RateCase& c : cases) {
    cs::StepClock clock(1.0 / 60.0);
    int steps = 0;
    for (int f = 0; f < c.framesInASecond; ++f) {
      steps += clock.Advance(1.0 / c.hz);
      EXPECT_GE(clock.alpha(), 0.0) << c.hz;
      EXPECT_LT(clock.alpha(), 1.0) << c.hz;
    }
    EXPECT_EQ(steps, 60) << c.hz << " Hz";
  }
}

TEST(StepClockTest, AStallStepsAtMostTheCapAndDropsTheRest) {
  cs::StepClock clock(1.0 / 60.0, 6);
  EXPECT_EQ(clock.Advance(2.0), 6);
  EXPECT_DOUBLE_EQ(clock.alpha(), 0.0);
  EXPECT_EQ(clock.Advance(1.0 / 60.0), 1);
  EXPECT_EQ(clock.Advance(-1.0), 0);
}

// Moves its object 1 m along x per game step.
class Mover : public cs::Component {
 public:
  void Update() override {
    const glm::vec3 p = transform().position();
    transform().SetPosition(p + glm::vec3(1.0f, 0.0f, 0.0f));
    ++steps;
  }
  int steps = 0;
};

class FixedStepLoopTest : public curbside::testing::EngineFixture {};

TEST_F(FixedStepLoopTest, A144HzFrameSourceDraws144FramesOver60StepsWithPosesBetweenSteps) {
  cs::GameObject* car = CreateGameObject("Mover");
  auto* shape = car->AddComponent<cs::MeshRenderer>();
  auto* mover = car->AddComponent<Mover>();
  cs::GameObject* eye = CreateGameObject("Eye");
  auto* eyeMover = eye->AddComponent<Mover>();
  cs::RenderServer& server = cs::RenderServer::Of(engine);
  Step(0.0);  // builds, starts
  const int stepsBefore = mover->steps;

  cs::StepClock clock(1.0 / 60.0);
  int drawn = 0, steps = 0;
  float lastX = -1.0e9f;
  for (int frame = 0; frame < 144; ++frame) {
    const int due = clock.Advance(1.0 / 144.0);
    for (int i = 0; i < due; ++i) {
      Step(clock.step());
      server.EndStep();
      ++steps;
    }
    server.Blend(static_cast<float>(clock.alpha()));
    server.Refresh();  // as the renderer does before it draws
    ++drawn;
    const cs::RenderServer::Instance* in = server.Find(*shape);
    ASSERT_NE(in, nullptr);
    const float x = in->world[3].x;
    // Between the last two steps' poses, and never backwards.
    EXPECT_GE(x, in->prevWorld[3].x - 1e-4f);
    EXPECT_LE(x, in->stepWorld[3].x + 1e-4f);
    EXPECT_GE(x, lastX - 1e-4f) << "frame " << frame;
    lastX = x;
    const cs::RenderServer::Pose view = server.ViewPose(eye->transform());
    EXPECT_LE(view.position.x, eye->transform().position().x + 1e-4f);
  }
  EXPECT_EQ(drawn, 144);
  EXPECT_EQ(steps, 60);
  EXPECT_EQ(mover->steps - stepsBefore, 60);
  EXPECT_EQ(eyeMover->steps - stepsBefore, 60);
  EXPECT_EQ(engine.time().frameCount(), 61);  // the build frame and 60 steps
}

TEST_F(FixedStepLoopTest, WithoutStepsTheServerDrawsPosesAsTheyAre) {
  cs::GameObject* box = CreateGameObject("Box");
  auto* shape = box->AddComponent<cs::MeshRenderer>();
  cs::RenderServer& server = cs::RenderServer::Of(engine);
  Step();
  box->transform().SetPosition({3.0f, 0.0f, 0.0f});
  server.Blend(0.25f);
  server.Refresh();
  EXPECT_FLOAT_EQ(server.Find(*shape)->world[3].x, 3.0f);
  EXPECT_FLOAT_EQ(server.ViewPose(box->transform()).position.x, 3.0f);
}

TEST_F(FixedStepLoopTest, AShapeThatStopsIsDrawnWhereItStopped) {
  cs::GameObject* box = CreateGameObject("Box");
  auto* shape = box->AddComponent<cs::MeshRenderer>();
  cs::RenderServer& server = cs::RenderServer::Of(engine);
  Step();
  server.EndStep();
  box->transform().SetPosition({2.0f, 0.0f, 0.0f});
  Step();
  server.EndStep();
  server.Blend(0.5f);
  EXPECT_NEAR(server.Find(*shape)->world[3].x, 1.0f, 1e-5f);
  Step();
  server.EndStep();  // no move since: both steps' poses agree
  server.Blend(0.5f);
  EXPECT_FLOAT_EQ(server.Find(*shape)->world[3].x, 2.0f);
}

}  // namespace
