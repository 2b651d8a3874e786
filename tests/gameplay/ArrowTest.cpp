// The guide arrow against real trigger reports: a car built by
// curbside::CarBuilder drives along a road through "GreenPointer" points; and the
// route a course's data gives, as CourseBuilder makes it.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "core/PrefKeys.h"
#include "gameplay/ArrowPointer.h"
#include "gameplay/ArrowRoute.h"
#include "gameplay/RoadLine.h"
#include "gameplay/data/CourseGeometry.h"
#include "gameplay/data/LevelData.h"
#include "gameplay/data/LevelDataLoader.h"
#include "platform/engine/DiskFileSource.h"
#include "platform/engine/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/VehicleController.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PrefStore.h"
#include "scenes/CarBuilder.h"
#include "scenes/CourseBuilder.h"
#include "scenes/RunOptions.h"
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

  // The angle, seen from above, between the arrow's forward axis and the
  // way to `target` (the arrow turns about the vertical only).
  float AimError(glm::vec3 target) const {
    const glm::vec3 d = target - arrow->transform().position();
    const glm::vec3 to = glm::normalize(glm::vec3(d.x, 0.0f, d.z));
    const glm::vec3 f = arrow->transform().forward();
    EXPECT_NEAR(f.y, 0.0f, 1e-4f) << "the arrow stays level";
    return glm::degrees(std::acos(std::clamp(glm::dot(f, to), -1.0f, 1.0f)));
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

// Wherever the arrow points, its flat look turns its face to the camera
// behind and above the car, its head raised up the screen while it points
// ahead: it never shows the camera its edge.
TEST_F(ArrowTest, WhereverItPointsTheArrowShowsTheCameraItsFace) {
  auto* camera = CreateGameObject("MainCamera");
  camera->tag = "MainCamera";
  camera->transform().SetPosition({0.0f, 4.0f, -7.0f});
  auto* target = CreateGameObject("GreenPointer");
  MakeCar();
  auto* look = CreateGameObject("ArrowLook", &arrow->transform());
  pointer->ArrowtargetList = {target};
  Step(kFrame);
  ASSERT_EQ(pointer->viewer.Get(), camera);
  for (int degrees = 0; degrees < 360; degrees += 30) {
    const float a = glm::radians(static_cast<float>(degrees));
    target->transform().SetPosition({30.0f * std::sin(a), 1.0f, 30.0f * std::cos(a)});
    Step(kFrame);
    const glm::vec3 toCamera =
        glm::normalize(camera->transform().position() - look->transform().position());
    const glm::vec3 face = look->transform().rotation() * glm::vec3(0.0f, 1.0f, 0.0f);
    EXPECT_GT(std::abs(glm::dot(face, toCamera)), 0.5f) << "pointing " << degrees << " degrees";
    if (degrees <= 60 || degrees >= 300) {
      EXPECT_GT(look->transform().forward().y, 0.2f) << "its head raised at " << degrees;
    }
    EXPECT_LT(AimError(target->transform().position()), 0.5f) << degrees;
  }
}

// The shipped courses' road lines start under the car, run unbroken through
// every piece the driver's line uses, and pass every guide point.
TEST_F(ArrowTest, EveryShippedRoadLineRunsFromTheStartPastEveryRoutePoint) {
  for (int n = 1; n <= LevelDataLoader::kLevelCount; ++n) {
    const LevelData data =
        LevelDataLoader::LoadNumber(cs::DiskFileSource(), RunOptions::DefaultAssetDir(), n);
    const RoadLine line = RoadLine::FromCourse(data);
    ASSERT_FALSE(line.empty()) << "level " << n;
    const glm::vec3 first = line.points().front();
    EXPECT_LT(
        glm::distance(glm::vec2(first.x, first.z), glm::vec2(data.start.pos.x, data.start.pos.z)),
        1.0f)
        << "level " << n;
    float before = -1.0f;
    for (const LevelData::Point& p : data.arrowRoute) {
      const float at = line.Project(p.pos);
      const glm::vec3 on = line.PointAt(at);
      EXPECT_LT(glm::distance(glm::vec2(on.x, on.z), glm::vec2(p.pos.x, p.pos.z)), 25.0f)
          << "level " << n << " point on line " << p.line;
      EXPECT_GT(at, before) << "level " << n << ": the points come in driving order";
      before = at;
    }
    // It passes every barrier in the open lane, a car's half width and more
    // clear of it.
    for (const LevelData::Box& h : data.hurdles) {
      const CourseGeometry::Rect barrier = CourseGeometry::Footprint(h);
      for (std::size_t i = 0; i + 1 < line.points().size(); ++i) {
        const glm::vec3 a = line.points()[i], b = line.points()[i + 1];
        EXPECT_GT(CourseGeometry::Distance(barrier, {a.x, a.z}, {b.x, b.z}), 1.4f)
            << "level " << n << " barrier on line " << h.line;
      }
    }
    std::vector<glm::vec2> route;
    for (const auto& w : data.autoplay) route.emplace_back(w.pos.x, w.pos.z);
    for (const glm::vec3& p : line.points())
      EXPECT_LT(CourseGeometry::DistanceToPolyline({p.x, p.z}, route), 20.0f)
          << "level " << n << ": the line keeps to the road the driver takes";
  }
}

// On level 2's bends the arrow aims at a point on the road a short way
// ahead, not across the fields at the next guide point, and shows the way
// back onto the road from the grass; near the point it aims at the point.
TEST_F(ArrowTest, OnTheBendsTheArrowAimsAlongTheRoadAheadNotAtTheNextPoint) {
  const LevelData data =
      LevelDataLoader::LoadNumber(cs::DiskFileSource(), RunOptions::DefaultAssetDir(), 2);
  BeginConstruction();
  cs::GameObject* level = CourseBuilder::Build(activeScene(), data, nullptr);
  EndConstruction();
  level->SetActive(true);
  MakeCar();
  Step(kFrame);
  std::vector<CourseGeometry::Rect> road;
  for (const auto& s : data.geometry) road.push_back(CourseGeometry::Footprint(s));
  auto onRoad = [&](glm::vec3 p) {
    return std::any_of(road.begin(), road.end(), [&](const CourseGeometry::Rect& r) {
      return CourseGeometry::Contains(r, {p.x, p.z}, 0.0f);
    });
  };
  const RoadLine line = RoadLine::FromCourse(data);
  int acrossTheFields = 0;
  for (float at = 5.0f; at < line.length() - 5.0f; at += 5.0f) {
    const glm::vec3 p = line.PointAt(at);
    car->transform().SetPosition({p.x, 0.5f, p.z});
    const glm::vec3 aim = pointer->Aim();
    EXPECT_TRUE(onRoad(aim)) << "at " << at << " m the arrow aims at " << aim.x << ", " << aim.z;
    EXPECT_LE(glm::distance(glm::vec2(aim.x, aim.z), glm::vec2(p.x, p.z)),
              pointer->lookAhead + 0.1f);
    // Whether the straight way to the guide point would leave the road.
    const cs::GameObject* target = pointer->ArrowtargetList[pointer->localCounter].Get();
    if (target) {
      const glm::vec3 t = target->transform().position();
      for (float f = 0.1f; f < 1.0f; f += 0.1f)
        if (!onRoad(p + (t - p) * f)) {
          ++acrossTheFields;
          break;
        }
    }
    // Move on past the guide points as the car would.
    while (
        target &&
        glm::distance(glm::vec2(target->transform().position().x, target->transform().position().z),
                      glm::vec2(p.x, p.z)) < 4.0f &&
        pointer->localCounter + 1 < static_cast<int>(pointer->ArrowtargetList.size())) {
      ++pointer->localCounter;
      target = pointer->ArrowtargetList[pointer->localCounter].Get();
    }
  }
  EXPECT_GT(acrossTheFields, 3) << "the bends would lead the straight arrow off the road";
  // Off the road, beside a bend, it aims back onto the road ahead.
  const glm::vec3 bend = line.PointAt(120.0f);
  car->transform().SetPosition({bend.x + 15.0f, 0.5f, bend.z});
  EXPECT_TRUE(onRoad(pointer->Aim()));
}

}  // namespace
}  // namespace curbside
