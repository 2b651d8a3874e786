// The game's named looks set every colour of their patterns themselves, so
// the engine's neutral defaults never show: the road's edges are the kerb
// red, its marks the line white, and every state of a parking bay is drawn
// see-through.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/SurfaceLooks.h"

namespace curbside {
namespace {

// Checks the look tables as plain data, with no scene or renderer: the road's lane colours, the
// pattern and translucency of the fixed looks, and the bay looks built for each state.
TEST(SurfaceLooksTest, TheRoadPaintsItsOwnKerbRedEdgesAndWhiteMarks) {
  const cs::Material& road = SurfaceLooks::Road();
  EXPECT_EQ(road.pattern, cs::SurfacePattern::Lanes);
  EXPECT_EQ(road.lanes.edgeColor, SurfaceLooks::kKerbRed);
  // Without this, the check above would also pass if the look set nothing and the engine's default
  // happened to be the same red.
  EXPECT_NE(road.lanes.edgeColor, cs::LaneMarks{}.edgeColor) << "not the engine's default";
  EXPECT_EQ(road.patternColor, SurfaceLooks::kWhite);
  EXPECT_GT(road.period, 0.0f);
  EXPECT_LT(road.lanes.minMarkedWidth, road.lanes.maxMarkedWidth);
}

TEST(SurfaceLooksTest, EachNamedLookCarriesItsPattern) {
  struct Case {
    // Held by reference, so the look functions have to return materials that outlive this table; a
    // temporary would be gone before the loop.
    const cs::Material& look;
    const char* name;
    cs::SurfacePattern pattern;
    bool seeThrough;
  };
  const std::vector<Case> cases = {
      {SurfaceLooks::Kerb(), "KerbRedWhite", cs::SurfacePattern::Stripes, false},
      {SurfaceLooks::Ramp(), "RampConcrete", cs::SurfacePattern::Panels, false},
      {SurfaceLooks::Wall(), "WallConcrete", cs::SurfacePattern::Panels, false},
      {SurfaceLooks::CheckpointGate(), "CheckpointGate", cs::SurfacePattern::Bands, false},
      {SurfaceLooks::HazardBoard(), "BarrierOrange", cs::SurfacePattern::Diagonal, false},
      {SurfaceLooks::EndBarrier(), "EndBarrier", cs::SurfacePattern::Diagonal, false},
      {SurfaceLooks::FinishChequer(), "FinishChequer", cs::SurfacePattern::Chequer, false},
      {SurfaceLooks::FuelCan(), "FuelCanRed", cs::SurfacePattern::Plain, false},
      {SurfaceLooks::Wheel(), "Wheel", cs::SurfacePattern::Plain, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.look.name, c.name);
    EXPECT_EQ(c.look.pattern, c.pattern) << c.name;
    EXPECT_EQ(c.look.translucent(), c.seeThrough) << c.name;
  }
  // kKerbRed has three components, and the added alpha of 1 keeps the surface opaque.
  EXPECT_EQ(SurfaceLooks::Kerb().color, glm::vec4(SurfaceLooks::kKerbRed, 1.0f));
  EXPECT_EQ(SurfaceLooks::EndBarrier().color, glm::vec4(SurfaceLooks::kKerbRed, 1.0f));
}

// Bay receives only a name and an RGB colour, so the see-through alpha, the outline and the glow
// must come from Bay itself, whatever the state.
TEST(SurfaceLooksTest, EveryStateOfABayIsAnOutlineSeenThrough) {
  for (const char* state : {"BayIdle", "BayTouched", "BayTiming", "BayParked"}) {
    const cs::Material bay = SurfaceLooks::Bay(state, {0.2f, 0.5f, 1.0f});
    EXPECT_EQ(bay.name, state);
    EXPECT_EQ(bay.pattern, cs::SurfacePattern::Outline);
    EXPECT_TRUE(bay.translucent()) << state;
    EXPECT_TRUE(bay.emissive) << state;
  }
}

}  // namespace
}  // namespace curbside
