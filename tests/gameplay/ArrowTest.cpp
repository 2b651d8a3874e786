// The guide arrow against real trigger reports: a car built by
// curbside::CarBuilder drives along a road through "GreenPointer" points; and the
// route a course's data gives, as CourseBuilder makes it.
#include <algorithm>
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "core/PrefKeys.h"
#include "gameplay/ArrowPointer.h"
#include "gameplay/ArrowRoute.h"
#include "gameplay/data/LevelData.h"
#include "platform/engine/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/VehicleController.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PrefStore.h"
#include "scenes/CarBuilder.h"
#include "scenes/CourseBuilder.h"
#include "support/EngineFixture.h"

namespace curbside {
namespace {

class ArrowTest : public testing::EngineFixture {
 protected:
  ArrowTest() {
    SetPresentHeadless(true);  // the arrow turns where frames are drawn
    cs::PhysicsWorld::Of(engine);
    auto* ground = CreateGameObject("Ground");
    ground->transform().SetPosition({0.0f, -0.5f, 0.0f});
    ground->AddComponent<cs::BoxCollider>()->SetSize({400.0f, 1.0f, 400.0f});
  }

  // The car with its arrow model over the roof and the pointer component.
  void MakeCar() {
    BeginConstruction();
    car = &curbside::CarBuilder::Create(activeScene(), cs::VehicleTuning{});
    car->transform().SetPosition({0.0f, 0.5f, 0.0f});
    arrow = CreateGameObject("Arrow", &car->transform());
    arrow->tag = "Arrow";
    arrow->transform().SetLocalPosition({0.0f, 1.8f, 0.0f});
    pointer = car->AddComponent<ArrowPointer>();
    EndConstruction();
  }

  cs::GameObject* Point(glm::vec3 at) {
    auto* p = CreateGameObject("GreenPointer");
    p->tag = "GreenPointer";
    p->transform().SetPosition(at);
    auto* s = p->AddComponent<cs::SphereCollider>();
    s->SetRadius(2.0f);
    s->SetTrigger(true);
    return p;
  }

  // The angle between the arrow's forward axis and the way to `target`.
  float AimError(glm::vec3 target) const {
    const glm::vec3 to = glm::normalize(target - arrow->transform().position());
    return glm::degrees(
        std::acos(std::clamp(glm::dot(arrow->transform().forward(), to), -1.0f, 1.0f)));
  }

  cs::GameObject* car = nullptr;
  cs::GameObject* arrow = nullptr;
  ArrowPointer* pointer = nullptr;
};

TEST_F(ArrowTest, PassingThePointsInOrderAdvancesTheArrowAndRemovesEachPoint) {
  // The middle point lies off the car's straight line: the arrow turns.
  cs::Ref<cs::GameObject> a = Point({0.0f, 1.0f, 20.0f});
  cs::Ref<cs::GameObject> b = Point({1.5f, 1.0f, 45.0f});
  cs::Ref<cs::GameObject> c = Point({0.0f, 1.0f, 70.0f});
  MakeCar();
  pointer->ArrowtargetList = {a, b, c};
  Step(kFrame);
  EXPECT_EQ(pointer->arrowPointer.Get(), arrow);
  EXPECT_LT(AimError(a->transform().position()), 0.5f);

  auto* vehicle = car->GetComponent<cs::VehicleController>();
  vehicle->throttle = 0.5f;
  auto driveUntilGone = [&](const cs::Ref<cs::GameObject>& point) {
    for (int i = 0; i < 1200 && point; ++i) Step(kFrame);
    return !point;
  };
  ASSERT_TRUE(driveUntilGone(a));
  EXPECT_EQ(pointer->localCounter, 1) << "one step per point, though five colliders met it";
  Step(kFrame);
  EXPECT_LT(AimError(b->transform().position()), 0.5f);

  ASSERT_TRUE(driveUntilGone(b));
  EXPECT_EQ(pointer->localCounter, 2);
  Step(kFrame);
  EXPECT_LT(AimError(c->transform().position()), 0.5f);
  EXPECT_TRUE(c);
}

TEST_F(ArrowTest, AfterTheLastPointTheArrowKeepsItsLastHeading) {
  cs::Ref<cs::GameObject> only = Point({0.0f, 1.0f, 20.0f});
  MakeCar();
  pointer->ArrowtargetList = {only};
  car->GetComponent<cs::VehicleController>()->throttle = 0.5f;
  for (int i = 0; i < 1200 && only; ++i) Step(kFrame);
  ASSERT_FALSE(only) << "the point went when the car passed it";
  EXPECT_EQ(pointer->localCounter, 0) << "the counter stays on the last target";
  // The car drives on and turns; the arrow, a part of the car, no longer
  // turns on its own.
  const glm::quat held = arrow->transform().localRotation();
  car->GetComponent<cs::VehicleController>()->steer = 1.0f;
  StepSeconds(2.0);
  EXPECT_EQ(arrow->transform().localRotation(), held);
}

TEST_F(ArrowTest, AnEmptyListTakesTheActiveCoursesRouteInDrivingOrder) {
  LevelData played;
  played.number = 1;
  played.arrowRoute = {
      {{0.0f, 1.0f, 40.0f}, 0}, {{10.0f, 1.0f, 80.0f}, 0}, {{0.0f, 1.0f, 120.0f}, 0}};
  LevelData other = played;
  other.number = 2;
  other.arrowRoute = {{{5.0f, 1.0f, 10.0f}, 0}};
  BeginConstruction();
  cs::GameObject* level = CourseBuilder::Build(activeScene(), played, nullptr);
  CourseBuilder::Build(activeScene(), other, nullptr);  // stays inactive
  EndConstruction();
  level->SetActive(true);
  MakeCar();
  Step(kFrame);
  ASSERT_EQ(pointer->ArrowtargetList.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    cs::GameObject* p = pointer->ArrowtargetList[i].Get();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->tag, "GreenPointer");
    EXPECT_EQ(p->transform().position(), played.arrowRoute[i].pos);
    auto* sphere = p->GetComponent<cs::SphereCollider>();
    ASSERT_NE(sphere, nullptr);
    EXPECT_TRUE(sphere->isTrigger());
  }
  EXPECT_TRUE(arrow->activeSelf());
}

TEST_F(ArrowTest, WithoutARouteTheArrowIsPutAway) {
  MakeCar();
  StepFrames(5);
  EXPECT_TRUE(pointer->ArrowtargetList.empty());
  EXPECT_FALSE(arrow->activeSelf());
}

// The endless track runs over the stored course, whose route is still active
// under it; pointing there would send the player off the track.
TEST_F(ArrowTest, OnTheEndlessTrackTheArrowIsPutAwayThoughACourseRouteIsActive) {
  const std::unique_ptr<cs::PrefStore> store = cs::PrefStore::OpenInMemory();
  prefs().Install(store.get());
  prefs().SetInt(prefkeys::kMode, prefkeys::kModeEndless);
  cs::Ref<cs::GameObject> a = Point({0.0f, 1.0f, 20.0f});
  MakeCar();
  pointer->ArrowtargetList = {a};
  StepFrames(5);
  EXPECT_FALSE(arrow->activeSelf());
  prefs().Install(nullptr);
}

}  // namespace
}  // namespace curbside
