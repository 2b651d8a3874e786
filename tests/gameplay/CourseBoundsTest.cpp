// Courses you cannot get lost on, on the shipped levels, headless: the grass
// beside the road holds the car back, and the HUD's route map shows the
// route, its end and the car where it is.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "gameplay/DriveRoute.h"
#include "gameplay/GameManager.h"
#include "gameplay/RoadLine.h"
#include "gameplay/data/CourseGeometry.h"
#include "gameplay/data/LevelDataLoader.h"
#include "hud/RouteMap.h"
#include "platform/engine/DiskFileSource.h"
#include "platform/engine/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/VehicleController.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PrefStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "scenes/BoundaryBuilder.h"
#include "scenes/GamePlayScene.h"
#include "scenes/RunOptions.h"
#include "scenes/SceneRegistry.h"
#include "support/EngineFixture.h"

namespace curbside {
namespace {

using Key = cs::Input::Key;

class CourseBoundsTest : public testing::EngineFixture {
 protected:
  CourseBoundsTest() : store_(cs::PrefStore::OpenInMemory()), input(cs::Input::Ensure(engine)) {
    prefs().Install(store_.get());
    prefs().SetInt("CarRecommended", 1);
    RunOptions::Of(engine).autoplay = RunOptions::Autoplay::Off;
    SceneRegistry::RegisterAll(engine);
  }
  ~CourseBoundsTest() override { prefs().Install(nullptr); }

  void Play(int level) {
    prefs().SetInt("SelectedLevel", level);
    sceneManager().LoadScene(GamePlayScene::kName);
    Step(kFrame);
    ASSERT_TRUE(sceneManager().lastBuildError().empty());
    gm = GameManager::instance(engine).Get();
    ASSERT_NE(gm, nullptr);
    for (int i = 0; i < 600 && !gm->isGameStarted; ++i) Step(kFrame);
    ASSERT_TRUE(gm->isGameStarted);
  }

  std::unique_ptr<cs::PrefStore> store_;
  cs::Input& input;
  GameManager* gm = nullptr;
};

TEST_F(CourseBoundsTest, TheGrassHoldsTheCarBackButTheRoadDoesNot) {
  // Level 1's road is 12 m wide along +Z from the origin.
  struct Case {
    const char* where;
    float x;
    float minKmh, maxKmh;
  };
  for (const Case& c : {Case{"on the road", 0.0f, 45.0f, 400.0f},  //
                        Case{"on the grass", 25.0f, 5.0f, 30.0f}}) {
    Play(1);
    cs::GameObject* car = gm->Car();
    car->transform().SetPosition({c.x, 0.6f, 40.0f});
    input.SetKey(Key::Up, true);
    StepFrames(60 * 8);
    input.SetKey(Key::Up, false);
    const float kmh = car->GetComponent<cs::VehicleController>()->currentSpeed();
    EXPECT_GE(kmh, c.minKmh) << c.where;
    EXPECT_LE(kmh, c.maxKmh) << c.where;
  }
}

TEST_F(CourseBoundsTest, TheRouteMapShowsTheRouteItsEndAndTheCar) {
  SetPresentHeadless(true);  // the car dot moves where frames are drawn
  Play(5);
  StepFrames(60 * 3);
  auto* map = FindObjectOfType<RouteMap>();
  ASSERT_NE(map, nullptr);
  ASSERT_TRUE(map->ready());
  auto at = [](const cs::Ref<cs::Image>& img) {
    return img->GetComponent<cs::RectTransform>()->anchoredPosition();
  };
  const glm::vec3 car = gm->Car()->transform().position();
  const glm::vec2 carOnMap = map->ToMap({car.x, car.z});
  EXPECT_NEAR(at(map->carDot).x, carOnMap.x, 1e-3f);
  EXPECT_NEAR(at(map->carDot).y, carOnMap.y, 1e-3f);
  // The nose dot sits ahead of the car dot the way the car faces: turned
  // right along the first bend, it points up and to the right.
  cs::GameObject* carObject = gm->Car();
  carObject->transform().SetEulerAngles({0.0f, 45.0f, 0.0f});
  Step(kFrame);
  const glm::vec2 nose = at(map->carNose) - at(map->carDot);
  EXPECT_NEAR(glm::length(nose), map->noseReach, 1e-3f);
  EXPECT_GT(nose.x, 5.0f);
  EXPECT_GT(nose.y, 5.0f);
  const auto* route = FindObjectOfType<DriveRoute>();
  const glm::vec3 end = route->waypoints.back().position;
  EXPECT_NEAR(at(map->endDot).x, map->ToMap({end.x, end.z}).x, 1e-3f);
  // Level 5 goes north, then east, then north again: the end is up and to
  // the right, and every dot is on the map.
  EXPECT_GT(at(map->endDot).x, at(map->dots.front()).x);
  EXPECT_GT(at(map->endDot).y, at(map->dots.front()).y);
  for (const auto& dot : map->dots) {
    EXPECT_LE(std::abs(at(dot).x), map->size.x * 0.5f);
    EXPECT_LE(std::abs(at(dot).y), map->size.y * 0.5f);
  }
}

// At a crawl, a car on the grass climbs back onto the raised road over its
// verge, and a car in the car park rolls over a bay's kerb.
TEST_F(CourseBoundsTest, AtACrawlTheCarClimbsBackOntoTheRoadAndOverAKerb) {
  struct Case {
    const char* what;
    int level;
    glm::vec3 from;
    float yaw;    // degrees: 90 drives towards +X, -90 towards -X
    float passX;  // the car's centre gets past this x...
    bool towardsMinus;
  };
  for (const Case& c :
       {Case{"from the grass onto level 1's road", 1, {10.0f, 0.0f, 60.0f}, -90.0f, 2.0f, true},
        Case{"over level 5's bay kerb", 5, {145.0f, 0.6f, 230.58f}, 90.0f, 149.5f, false}}) {
    Play(c.level);
    cs::GameObject* car = gm->Car();
    car->transform().SetPosition(c.from);
    car->transform().SetEulerAngles({0, c.yaw, 0});
    StepFrames(30);  // settle
    auto* vehicle = car->GetComponent<cs::VehicleController>();
    bool passed = false;
    for (int frame = 0; frame < 60 * 12 && !passed; ++frame) {
      // Hold a crawl of about 8 km/h.
      input.SetKey(Key::Up, vehicle->currentSpeed() < 8.0f);
      StepFrames(1);
      const float x = car->transform().position().x;
      passed = c.towardsMinus ? x < c.passX : x > c.passX;
    }
    input.SetKey(Key::Up, false);
    EXPECT_TRUE(passed) << c.what << ": stopped at x=" << car->transform().position().x;
  }
}

// Every shipped course is closed by its boundary: from anywhere on its
// road, whichever way a car leaves it, a boundary run (or a solid prop the
// boundary meets) stands in its way a short way off; the driving line and
// every course item stay inside, clear of it.
TEST(CourseBoundaryTest, EveryShippedCourseIsClosedAndKeepsItsItemsInside) {
  using Geo = CourseGeometry;
  for (int n = 1; n <= LevelDataLoader::kLevelCount; ++n) {
    const LevelData data =
        LevelDataLoader::LoadNumber(cs::DiskFileSource(), RunOptions::DefaultAssetDir(), n);
    const BoundaryBuilder::Style style = BoundaryBuilder::StyleFor(data.theme);
    const std::vector<BoundaryBuilder::Run> runs = BoundaryBuilder::Outline(data, style.setback);
    ASSERT_FALSE(runs.empty()) << "level " << n;
    std::vector<Geo::Rect> solids;
    for (const auto& p : data.props)
      if (p.kind == LevelData::PropKind::Building || p.kind == LevelData::PropKind::Container ||
          p.kind == LevelData::PropKind::ParkedCar)
        solids.push_back(Geo::Footprint(p));
    // Whether a-b meets a run as built: half a thickness longer at each end.
    auto crosses = [&](glm::vec2 a, glm::vec2 b) {
      for (const auto& r : runs) {
        const glm::vec2 ext = glm::normalize(r.b - r.a) * (style.thickness * 0.5f);
        const glm::vec2 ra = r.a - ext;
        const glm::vec2 d1 = b - a, d2 = (r.b + ext) - ra, w = ra - a;
        const float den = d1.x * d2.y - d1.y * d2.x;
        if (std::abs(den) < 1e-9f) continue;
        const float t = (w.x * d2.y - w.y * d2.x) / den, u = (w.x * d1.y - w.y * d1.x) / den;
        if (t >= 0.0f && t <= 1.0f && u >= 0.0f && u <= 1.0f) return true;
      }
      return false;
    };
    // Out from the road line in every direction.
    const RoadLine line = RoadLine::FromCourse(data);
    constexpr float reach = 5000.0f;  // past every course
    for (float at = 0.0f; at <= line.length(); at += 10.0f) {
      const glm::vec3 p = line.PointAt(at);
      for (int k = 0; k < 24; ++k) {
        const float a = glm::radians(15.0f * static_cast<float>(k));
        const glm::vec2 from(p.x, p.z), to = from + reach * glm::vec2(std::sin(a), std::cos(a));
        bool stopped = crosses(from, to);
        for (const auto& s : solids) stopped = stopped || Geo::Distance(s, from, to) == 0.0f;
        EXPECT_TRUE(stopped) << "level " << n << ": a way out from " << at << " m along, towards "
                             << 15 * k << " degrees";
      }
    }
    // A short way off the road: each run's middle within the setback (a
    // corner's diagonal at most) of the nearest drivable piece.
    for (const auto& r : runs) {
      const glm::vec2 mid = (r.a + r.b) * 0.5f;
      float off = 1e9f;
      for (const auto& s : data.geometry)
        if (s.kind == LevelData::ShapeKind::Road || s.kind == LevelData::ShapeKind::Ramp)
          off = std::min(off, Geo::Distance(Geo::Footprint(s), mid, mid));
      EXPECT_GE(off, style.setback - 0.05f) << "level " << n;
      EXPECT_LE(off, style.setback * 1.42f) << "level " << n;
    }
    // The driving line never meets it; no item stands on it.
    for (std::size_t i = 0; i + 1 < data.autoplay.size(); ++i)
      EXPECT_FALSE(crosses(Geo::Flat(data.autoplay[i].pos), Geo::Flat(data.autoplay[i + 1].pos)))
          << "level " << n << " waypoint on line " << data.autoplay[i].line;
    std::vector<LevelData::Box> items = data.checkpoints;
    items.insert(items.end(), data.fuelCans.begin(), data.fuelCans.end());
    items.insert(items.end(), data.hurdles.begin(), data.hurdles.end());
    items.insert(items.end(), data.traffic.begin(), data.traffic.end());
    if (data.finish) items.push_back(*data.finish);
    if (data.bay) items.push_back(*data.bay);
    for (const auto& p : data.props)
      if (p.kind == LevelData::PropKind::Lamp || p.kind == LevelData::PropKind::Tree)
        items.push_back(p);
    for (const LevelData::Box& item : items)
      for (const auto& r : runs) {
        // The boundary's whole thickness, outwards of its line.
        LevelData::Box wall;
        const glm::vec2 mid = (r.a + r.b) * 0.5f + r.out * (style.thickness * 0.5f);
        wall.pos = {mid.x, 0.0f, mid.y};
        wall.size = {style.thickness, 1.0f, glm::distance(r.a, r.b) + style.thickness};
        wall.yaw = glm::degrees(std::atan2(r.b.x - r.a.x, r.b.y - r.a.y));
        EXPECT_GT(Geo::Distance(Geo::Footprint(wall), Geo::Footprint(item)), 0.0f)
            << "level " << n << ": the boundary runs through the item on line " << item.line;
      }
  }
}

// A car driven straight off the road at full throttle stops at the
// boundary a few metres off it, whatever the level's theme.
TEST_F(CourseBoundsTest, ACarThatLeavesTheRoadStopsAtTheBoundaryWithinAFewMetres) {
  struct Case {
    int level;  // its theme
    float yaw;  // degrees: 90 leaves level 1's road to the right
  };
  // The levels whose first straight has no walls: a hedge, a car park's
  // barrier, a night fence.
  for (const Case& c :
       {Case{1, 90.0f}, Case{2, -90.0f}, Case{3, -90.0f}, Case{5, 90.0f}, Case{7, -90.0f}}) {
    Play(c.level);
    const LevelData data =
        LevelDataLoader::LoadNumber(cs::DiskFileSource(), RunOptions::DefaultAssetDir(), c.level);
    const float setback = BoundaryBuilder::StyleFor(data.theme).setback;
    cs::GameObject* car = gm->Car();
    car->transform().SetPosition({data.start.pos.x, 0.6f, data.start.pos.z + 25.0f});
    car->transform().SetEulerAngles({0.0f, c.yaw, 0.0f});
    input.SetKey(Key::Up, true);
    float farthest = 0.0f;
    for (int frame = 0; frame < 60 * 8; ++frame) {
      StepFrames(1);
      const glm::vec3 p = car->transform().position();
      float off = 1e9f;
      for (const auto& s : data.geometry)
        if (s.kind == LevelData::ShapeKind::Road)
          off = std::min(
              off, CourseGeometry::Distance(CourseGeometry::Footprint(s), {p.x, p.z}, {p.x, p.z}));
      farthest = std::max(farthest, off);
    }
    input.SetKey(Key::Up, false);
    EXPECT_GT(farthest, 1.0f) << "level " << c.level << ": the car left the road";
    // Its centre stops half a car's length short of the boundary's face.
    EXPECT_LT(farthest, setback) << "level " << c.level;
  }
}

}  // namespace
}  // namespace curbside
