// Gates against real trigger reports: a car built by curbside::CarBuilder drives
// through a gate whose leaves are the UI toolkit's rotation tweens; and the
// gates a course's data asks for, as CourseBuilder makes them.
#include <string>

#include <gtest/gtest.h>

#include "gameplay/Gate.h"
#include "gameplay/data/LevelData.h"
#include "platform/engine/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/VehicleController.h"
#include "platform/ui/TweenRotation.h"
#include "scenes/CarBuilder.h"
#include "scenes/CourseBuilder.h"
#include "support/EngineFixture.h"

namespace curbside {
namespace {

// Drives a built car, or places a car or a crate, in the trigger volume of a gate and reads what
// the leaves' rotation tweens do. The constructor lays the ground, MakeGate() and MakeCar() add
// the two sides, and the stepped frames let physics report entering and leaving to the gate. A
// leaf's tweenFactor() of 0 means closed and 1 means open, direction() tells which way it was last
// played, and enabled() tells whether it is moving.
class GateTest : public testing::EngineFixture {
 protected:
  GateTest() {
    cs::PhysicsWorld::Of(engine);
    auto* ground = CreateGameObject("Ground");
    // The box is 1 m high, so its centre at -0.5 puts the surface at height 0.
    ground->transform().SetPosition({0.0f, -0.5f, 0.0f});
    ground->AddComponent<cs::BoxCollider>()->SetSize({200.0f, 1.0f, 400.0f});
  }

  // A gate 30 m ahead: its volume covers 8 m before the line to 2 m past it.
  Gate* MakeGate() {
    // The gate is hand-made from the parts it needs: a trigger volume on its own object and one
    // tween per hinge. The hinges carry no colliders, so the leaves cannot stop the car.
    auto* go = CreateGameObject("Gate");
    go->transform().SetPosition({0.0f, 0.0f, 30.0f});
    auto* volume = go->AddComponent<cs::BoxCollider>();
    volume->SetSize({8.0f, 3.0f, 10.0f});
    // The centre sits 3 m before the line and the volume is 10 m deep, so it spans z = 30 - 3 - 5
    // = 22 to 30 - 3 + 5 = 32.
    volume->SetCenter({0.0f, 1.5f, -3.0f});
    volume->SetTrigger(true);
    auto* gate = go->AddComponent<Gate>();
    for (float side : {-1.0f, 1.0f}) {
      auto* hinge = CreateGameObject("Hinge", &go->transform());
      hinge->transform().SetLocalPosition({side * 4.0f, 0.0f, 0.0f});
      auto* leaf = hinge->AddComponent<cs::TweenRotation>();
      // The sign mirrors the two leaves: the one at -4 turns to +90 degrees and the one at +4 to
      // -90, so both swing to the same side of the gate.
      leaf->to = {0.0f, -side * 90.0f, 0.0f};
      leaf->duration = 0.5f;
      // A tween left enabled could play without the gate. The drive below also takes the first
      // enabled leaf as the sign that the car has arrived.
      leaf->SetEnabled(false);
      gate->gate.emplace_back(leaf);
    }
    return gate;
  }

  cs::GameObject& MakeCar() {
    cs::GameObject& car = curbside::CarBuilder::Create(activeScene(), cs::VehicleTuning{});
    car.transform().SetPosition({0.0f, 0.5f, 0.0f});
    return car;
  }
};

TEST_F(GateTest, TheCarsBodyOpensEveryLeafAndItsLeavingClosesThem) {
  Gate* gate = MakeGate();
  cs::GameObject& car = MakeCar();
  auto* vehicle = car.GetComponent<cs::VehicleController>();
  // Lets the car settle on the ground, still far from the volume.
  StepFrames(30);
  for (auto& leaf : gate->gate)
    EXPECT_EQ(leaf->tweenFactor(), 0.0f) << "closed until the car comes";

  vehicle->throttle = 0.6f;
  // Stops at the first frame in which a leaf moves, and gives up after 600 frames so that a gate
  // that stays shut fails the test instead of hanging it.
  for (int i = 0; i < 600 && !gate->gate[0]->enabled(); ++i) Step(kFrame);
  ASSERT_TRUE(gate->gate[0]->enabled()) << "the car reached the gate";
  // The body (4.2 m long) has just entered the volume, which starts at 22 m.
  EXPECT_NEAR(car.transform().position().z + 2.1f, 22.0f, 0.5f);
  for (auto& leaf : gate->gate) {
    EXPECT_TRUE(leaf->enabled());
    EXPECT_EQ(leaf->direction(), 1) << "every leaf opens";
  }

  // Past the volume, the gate closes behind the car.
  for (int i = 0; i < 600 && car.transform().position().z < 45.0f; ++i) Step(kFrame);
  vehicle->throttle = 0.0f;
  vehicle->brake = 1.0f;
  // Twice the 0.5 s a leaf needs, so closing has finished.
  StepSeconds(1.0);
  for (auto& leaf : gate->gate) {
    EXPECT_EQ(leaf->direction(), -1);
    EXPECT_EQ(leaf->tweenFactor(), 0.0f);
    EXPECT_FALSE(leaf->enabled()) << "a finished tween rests";
    // The leaf is back at no rotation. The absolute value is needed because a quaternion and its
    // negative describe the same rotation.
    EXPECT_NEAR(glm::abs(glm::dot(leaf->transform().localRotation(), glm::quat(1, 0, 0, 0))), 1.0f,
                1e-5f);
  }
}

TEST_F(GateTest, AStoppedCarHoldsTheGateOpenAtItsOpenAngles) {
  Gate* gate = MakeGate();
  cs::GameObject& car = MakeCar();
  // The car is put straight into the volume and stays there, so nothing reports it leaving.
  car.transform().SetPosition({0.0f, 0.5f, 27.0f});  // inside the volume
  StepSeconds(1.0);
  ASSERT_EQ(gate->gate.size(), 2u);
  EXPECT_NEAR(gate->gate[0]->transform().localEulerAngles().y, 90.0f, 0.01f);
  // Angles are read back from 0 to 360, so -90 appears as 270.
  EXPECT_NEAR(gate->gate[1]->transform().localEulerAngles().y, 270.0f, 0.01f);
  for (auto& leaf : gate->gate) EXPECT_EQ(leaf->tweenFactor(), 1.0f);
}

// The crate has a collider and a moving body and stands where the stopped car opened the gate, so
// only what it is keeps the leaves shut.
TEST_F(GateTest, OnlyThePlayersBodyMovesTheGate) {
  Gate* gate = MakeGate();
  auto* crate = CreateGameObject("Crate");
  crate->transform().SetPosition({0.0f, 0.5f, 27.0f});
  crate->AddComponent<cs::BoxCollider>()->SetSize({1.0f, 1.0f, 1.0f});
  crate->AddComponent<cs::Rigidbody>()->SetMass(20.0f);
  StepSeconds(1.0);
  for (auto& leaf : gate->gate) {
    EXPECT_EQ(leaf->tweenFactor(), 0.0f);
    EXPECT_FALSE(leaf->enabled());
  }
}

TEST_F(GateTest, ACoursesGateIsBuiltClosedWithTwoLeavesAndOpensForTheCar) {
  LevelData data;
  data.number = 1;
  // One 80 m long slab is enough for the builder here. Its top is at -0.25 + 0.25 = 0, level with
  // the fixture's ground.
  data.geometry.push_back({});
  data.geometry.back().pos = {0.0f, -0.25f, 30.0f};
  data.geometry.back().size = {10.0f, 0.5f, 80.0f};
  data.gates.push_back({{0.0f, 0.0f, 30.0f}, 0.0f, 8.0f, 0});
  BeginConstruction();
  cs::GameObject* level = CourseBuilder::Build(activeScene(), data, nullptr);
  EndConstruction();
  level->SetActive(true);
  Gate* gate = level->GetComponentInChildren<Gate>();
  ASSERT_NE(gate, nullptr);
  ASSERT_EQ(gate->gate.size(), 2u);
  // A second without a car shows that the leaves do not start by themselves after activation.
  StepSeconds(1.0);
  for (auto& leaf : gate->gate) EXPECT_EQ(leaf->tweenFactor(), 0.0f);

  cs::GameObject& car = MakeCar();
  car.transform().SetPosition({0.0f, 0.5f, 27.0f});
  StepSeconds(1.5);
  for (auto& leaf : gate->gate) EXPECT_EQ(leaf->tweenFactor(), 1.0f);
  // The leaves swing away from the arriving car, past the gate line.
  for (auto& leaf : gate->gate) EXPECT_GT(leaf->transform().GetChild(0)->position().z, 31.5f);
}

}  // namespace
}  // namespace curbside
