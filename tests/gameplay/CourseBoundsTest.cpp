// Courses you cannot get lost on, on the shipped levels, headless: the grass
// beside the road holds the car back, and the HUD's route map shows the
// route, its end and the car where it is.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "gameplay/DriveRoute.h"
#include "gameplay/GameManager.h"
#include "hud/RouteMap.h"
#include "platform/engine/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/VehicleController.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PrefStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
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
       {Case{"from the grass onto level 1's road", 1, {12.0f, 0.0f, 60.0f}, -90.0f, 2.0f, true},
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

}  // namespace
}  // namespace curbside
