// The looks a course's builder gives its pieces: every pattern the renderer
// paints is chosen here, by the game, never by a material's name.
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gameplay/data/LevelData.h"
#include "gameplay/data/LevelDataLoader.h"
#include "kit/Shapes.h"
#include "platform/engine/DiskFileSource.h"
#include "platform/engine/Scene.h"
#include "platform/mesh/MeshRenderer.h"
#include "platform/physics/Collider.h"
#include "scenes/CourseBuilder.h"
#include "scenes/RunOptions.h"
#include "support/EngineFixture.h"

namespace curbside {
namespace {

class CourseLooksTest : public testing::EngineFixture {
 protected:
  // The look of every renderer under the level's root, by object name
  // without its number ("Road3" counts as "Road").
  std::multimap<std::string, const cs::MeshRenderer*> Looks(int number) {
    const LevelData data =
        LevelDataLoader::LoadNumber(cs::DiskFileSource(), RunOptions::DefaultAssetDir(), number);
    cs::GameObject* root = CourseBuilder::Build(activeScene(), data, nullptr);
    std::multimap<std::string, const cs::MeshRenderer*> out;
    for (const cs::MeshRenderer* r : root->GetComponentsInChildren<cs::MeshRenderer>(true)) {
      std::string name = r->gameObject().name;
      while (!name.empty() && std::isdigit(static_cast<unsigned char>(name.back())))
        name.pop_back();
      out.emplace(name, r);
    }
    return out;
  }
};

TEST_F(CourseLooksTest, EachPieceOfACourseCarriesItsPattern) {
  const auto looks = Looks(1);
  struct Expect {
    const char* object;
    cs::SurfacePattern pattern;
  };
  for (const Expect& e :
       {Expect{"Road", cs::SurfacePattern::Lanes}, Expect{"Banner", cs::SurfacePattern::Bands},
        Expect{"FinishLine", cs::SurfacePattern::Chequer},
        Expect{"PostLeft", cs::SurfacePattern::Plain}}) {
    const auto [first, last] = looks.equal_range(e.object);
    ASSERT_NE(first, last) << e.object;
    bool any = false;
    for (auto it = first; it != last; ++it)
      any = any || it->second->material().pattern == e.pattern;
    EXPECT_TRUE(any) << e.object;
  }
  const auto road = looks.find("Road");
  const cs::Material& asphalt = road->second->material();
  EXPECT_GT(asphalt.period, 0.0f) << "dashes repeat";
  EXPECT_LT(asphalt.lanes.minMarkedWidth, asphalt.lanes.maxMarkedWidth);
  const auto tree = looks.find("Tree");
  ASSERT_NE(tree, looks.end());
  EXPECT_EQ(tree->second->mesh(), cs::MeshKind::Unit);
  EXPECT_EQ(tree->second->data(), Shapes::Tree());
}

TEST_F(CourseLooksTest, ABayIsDrawnSeeThroughInEveryState) {
  for (int number = 1; number <= LevelDataLoader::kLevelCount; ++number) {
    const auto looks = Looks(number);
    const auto bay = looks.find("ParkingBay");
    if (bay == looks.end()) continue;
    EXPECT_EQ(bay->second->material().pattern, cs::SurfacePattern::Outline);
    EXPECT_TRUE(bay->second->material().translucent());
    return;
  }
  GTEST_SKIP() << "no level has a bay";
}

// Every shipped course is dressed for its theme, read from its file:
// "Downtown Bay" is a town with buildings, the car parks have lamps and
// parked cars, the docks containers and cranes, the night course lamps
// under a dark sky; a road the course does not go on from ends at a barrier.
TEST_F(CourseLooksTest, EveryCourseIsDressedForItsTheme) {
  using Theme = LevelData::Theme;
  auto wants = [](Theme t) -> std::vector<std::string> {
    switch (t) {
      case Theme::Countryside:
        return {"Tree"};
      case Theme::Town:
        return {"Building", "RoofCap"};
      case Theme::CarPark:
        return {"Pole", "ParkedCar"};
      case Theme::Docks:
        return {"Container", "Leg"};
      case Theme::Night:
        return {"Tree", "Head"};
    }
    return {};
  };
  for (int n = 1; n <= LevelDataLoader::kLevelCount; ++n) {
    const LevelData data =
        LevelDataLoader::LoadNumber(cs::DiskFileSource(), RunOptions::DefaultAssetDir(), n);
    const auto looks = Looks(n);
    for (const std::string& name : wants(data.theme))
      EXPECT_TRUE(looks.count(name)) << "level " << n << " has no " << name;
    EXPECT_TRUE(looks.count("RoadEnd")) << "level " << n;
  }
  EXPECT_EQ(
      LevelDataLoader::LoadNumber(cs::DiskFileSource(), RunOptions::DefaultAssetDir(), 8).theme,
      Theme::Town);
}

// A town's buildings have storeys of windows, things on their roofs and
// shops with awnings, its pavements benches, bins, planters and bollards;
// the countryside stands of firs further out. All of it is looks alone: the
// dressing adds no collider to the course.
TEST_F(CourseLooksTest, TownStreetsAreDressedWithLooksAlone) {
  const auto town = Looks(10);
  for (const char* part : {"Housing", "AirUnit", "Awning", "Seat", "Bin", "Planter", "Bollard"})
    EXPECT_NE(town.find(part), town.end()) << part;
  const auto building = town.find("Building");
  ASSERT_NE(building, town.end());
  EXPECT_EQ(building->second->material().pattern, cs::SurfacePattern::Windows);
  for (const char* part : {"Housing", "AirUnit", "Awning", "Seat", "Bin", "Planter", "Bollard"}) {
    const auto [first, last] = town.equal_range(part);
    for (auto it = first; it != last; ++it)
      EXPECT_EQ(it->second->gameObject().GetComponent<cs::Collider>(), nullptr) << part;
  }
  const auto fields = Looks(1);
  EXPECT_GE(fields.count("Tree"), 40u) << "two stands of firs beside the road's nearer row";
}

}  // namespace
}  // namespace curbside
