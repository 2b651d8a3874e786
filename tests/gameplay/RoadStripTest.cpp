// Roads joined at angles are drawn as one strip that rounds each joint:
// no slab overlaps another, the strip meets the straights edge to edge, and
// the roads keep their boxes as colliders.
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gameplay/data/CourseGeometry.h"
#include "gameplay/data/LevelData.h"
#include "gameplay/data/LevelDataLoader.h"
#include "kit/Shapes.h"
#include "platform/engine/DiskFileSource.h"
#include "platform/engine/Scene.h"
#include "platform/mesh/MeshRenderer.h"
#include "platform/physics/BoxCollider.h"
#include "scenes/CourseBuilder.h"
#include "scenes/RoadStrip.h"
#include "scenes/RunOptions.h"
#include "scenes/TrackPieceLoader.h"
#include "support/EngineFixture.h"

namespace curbside {
namespace {

using Shape = LevelData::Shape;

Shape Road(glm::vec3 pos, glm::vec3 size, float yaw) {
  Shape s;
  s.kind = LevelData::ShapeKind::Road;
  s.pos = pos;
  s.size = size;
  s.yaw = yaw;
  return s;
}

// A road of `width` from plan point `from` heading `yaw` for `length`,
// reaching `overlap` past both ends, as the course files write them.
Shape Leg(glm::vec2 from, float yaw, float length, float width = 8.0f, float overlap = 0.0f,
          float top = 0.0f) {
  const float r = glm::radians(yaw);
  const glm::vec2 dir{std::sin(r), std::cos(r)};
  const glm::vec2 mid = from + dir * (length * 0.5f);
  return Road({mid.x, top - 0.25f, mid.y}, {width, 0.5f, length + 2.0f * overlap}, yaw);
}

glm::vec2 Ahead(glm::vec2 from, float yaw, float length) {
  const float r = glm::radians(yaw);
  return from + glm::vec2(std::sin(r), std::cos(r)) * length;
}

// Every way a strip must meet its roads, for one set of shapes.
void ExpectStripsMeetTheirRoads(const std::vector<Shape>& geometry, const std::string& where) {
  const std::vector<RoadStrip> strips = RoadStrip::Find(geometry);
  std::vector<bool> inStrip(geometry.size(), false);
  for (const RoadStrip& strip : strips)
    for (std::size_t i : strip.roads) inStrip[i] = true;
  // No slab is left to overlap a road turned another way.
  for (std::size_t i = 0; i < geometry.size(); ++i) {
    if (geometry[i].kind != LevelData::ShapeKind::Road || inStrip[i]) continue;
    for (std::size_t j = 0; j < geometry.size(); ++j) {
      if (j == i || geometry[j].kind != LevelData::ShapeKind::Road ||
          std::abs(geometry[j].yaw - geometry[i].yaw) < 1.0f)
        continue;
      EXPECT_GT(CourseGeometry::Distance(CourseGeometry::Footprint(geometry[i]),
                                         CourseGeometry::Footprint(geometry[j])),
                0.0f)
          << where << ": road " << i + 1 << " overlaps road " << j + 1 << " outside a strip";
    }
  }
  for (const RoadStrip& strip : strips) {
    ASSERT_GE(strip.stations.size(), 2u) << where;
    // The strip ends exactly where its first and last roads end: both edge
    // corners of their free ends, within a millimetre.
    for (const bool last : {false, true}) {
      const Shape& road = geometry[last ? strip.roads.back() : strip.roads.front()];
      const RoadStrip::Station& s = last ? strip.stations.back() : strip.stations.front();
      const CourseGeometry::Rect box = CourseGeometry::Footprint(road);
      for (float side : {-1.0f, 1.0f}) {
        const glm::vec2 local =
            CourseGeometry::ToLocal(box, s.point + s.across * side * s.halfWidth);
        EXPECT_NEAR(std::abs(local.x), box.half.x, 1e-3f) << where << " edge";
        EXPECT_NEAR(std::abs(local.y), box.half.y, 1e-3f) << where << " end";
      }
    }
    // Every row stays on its roads (an arc cuts a corner by at most
    // kMaxCut) and moves on from the one before, edges too: nothing
    // doubles back, not even on the inside of a bend.
    std::vector<CourseGeometry::Rect> boxes;
    for (std::size_t i : strip.roads) boxes.push_back(CourseGeometry::Footprint(geometry[i]));
    for (std::size_t k = 0; k < strip.stations.size(); ++k) {
      const RoadStrip::Station& s = strip.stations[k];
      for (float side : {-1.0f, 0.0f, 1.0f}) {
        const glm::vec2 p = s.point + s.across * side * s.halfWidth;
        bool on = false;
        for (const auto& b : boxes) on = on || CourseGeometry::Contains(b, p, RoadStrip::kMaxCut);
        EXPECT_TRUE(on) << where << ": row " << k << " side " << side << " leaves its roads";
        if (k == 0) continue;
        const RoadStrip::Station& prev = strip.stations[k - 1];
        const glm::vec2 q = prev.point + prev.across * side * prev.halfWidth;
        EXPECT_GT(glm::dot(p - q, prev.dir), 0.0f) << where << ": row " << k << " folds back";
      }
    }
    // The top faces up everywhere, and its edges run on the pattern's
    // edges, so the kerbs are painted along the strip's sides.
    const cs::MeshData mesh = strip.Mesh();
    ASSERT_EQ(mesh.surface.size(), mesh.vertices.size()) << where;
    int up = 0;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
      const glm::vec3 a = mesh.vertices[mesh.indices[t]].position;
      const glm::vec3 b = mesh.vertices[mesh.indices[t + 1]].position;
      const glm::vec3 c = mesh.vertices[mesh.indices[t + 2]].position;
      const glm::vec3 n = glm::cross(b - a, c - a);
      if (mesh.surface[mesh.indices[t]].normal.y < 0.5f) continue;
      ++up;
      EXPECT_GT(n.y, 0.0f) << where << ": a top triangle faces down";
      for (std::uint32_t i : {mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]})
        EXPECT_LE(std::abs(mesh.surface[i].position.x), strip.patternHalfWidth + 1e-4f);
    }
    EXPECT_GT(up, 0) << where;
    // The verges slope down and out on both sides, and their feet move on
    // row by row, even on the inside of a bend: no fold.
    const cs::MeshData verge = strip.VergeMesh(strip.top - 0.5f, 12.0f);
    const std::size_t rows = strip.stations.size();
    ASSERT_EQ(verge.vertices.size(), 4 * rows) << where;  // edge and foot, per row and side
    for (std::size_t side = 0; side < 2; ++side)
      for (std::size_t k = 1; k < rows; ++k) {
        const glm::vec3 foot = verge.vertices[side * 2 * rows + 2 * k + 1].position;
        const glm::vec3 prev = verge.vertices[side * 2 * rows + 2 * k - 1].position;
        const glm::vec2 dir = strip.stations[k - 1].dir;
        EXPECT_GT((foot.x - prev.x) * dir.x + (foot.z - prev.z) * dir.y, 0.0f)
            << where << ": a verge folds back at row " << k;
        EXPECT_LT(foot.y, verge.vertices[side * 2 * rows + 2 * k].position.y) << where;
      }
  }
}

TEST(RoadStripTest, EveryShippedBendIsOneStripThatMeetsItsStraightsEdgeToEdge) {
  int strips = 0;
  for (int n = 1; n <= LevelDataLoader::kLevelCount; ++n) {
    const LevelData data =
        LevelDataLoader::LoadNumber(cs::DiskFileSource(), RunOptions::DefaultAssetDir(), n);
    ExpectStripsMeetTheirRoads(data.geometry, "level " + std::to_string(n));
    strips += static_cast<int>(RoadStrip::Find(data.geometry).size());
  }
  for (const char* piece : {"s_bend", "lane_shift_left", "lane_shift_right"}) {
    const TrackPiece p = TrackPieceLoader::Load(
        cs::DiskFileSource(), RunOptions::DefaultAssetDir() + "/track/" + piece + ".txt");
    ExpectStripsMeetTheirRoads(p.geometry, piece);
    EXPECT_EQ(RoadStrip::Find(p.geometry).size(), 1u) << piece;
  }
  EXPECT_GE(strips, 9) << "every course but the first has a bend";
}

TEST(RoadStripTest, JoinsRoadsAtAnAngleButNotJunctionsStepsOrStraightRuns) {
  const glm::vec2 o{0, 0};
  const glm::vec2 corner = Ahead(o, 0, 40);
  const glm::vec2 t = Ahead(o, 0, 20);
  struct Case {
    const char* name;
    std::vector<Shape> roads;
    int strips;
    int rounded;  // stations on arcs (0: mitred or no strip)
  };
  const Case cases[] = {
      {"a 30-degree joint between long roads",
       {Leg(o, 0, 40, 8, 1.4f), Leg(corner, 30, 40, 8, 1.4f)},
       1,
       1},
      {"three pieces of a bend",
       {Leg(o, 0, 30, 8, 1.0f), Leg(Ahead(o, 0, 30), 22.5f, 12, 8, 1.0f),
        Leg(Ahead(Ahead(o, 0, 30), 22.5f, 12), 45, 30, 8, 1.0f)},
       1,
       1},
      {"two roads in line", {Leg(o, 0, 40), Leg(corner, 0, 40)}, 0, 0},
      {"a step between levels", {Leg(o, 0, 40, 8, 2), Leg(corner, 30, 40, 8, 2, 0.5f)}, 0, 0},
      {"a junction",
       {Leg(o, 0, 40, 8, 2), Leg(corner, 45, 30, 8, 2), Leg(corner, -45, 30, 8, 2)},
       0,
       0},
      {"a crossing, not at the ends", {Leg(o, 0, 40), Leg(Ahead(t, -90, 15), 90, 30)}, 0, 0},
      // Rounding it would cut the corner by more than kMaxCut.
      {"a right angle: mitred", {Leg(o, 0, 40, 8, 4.3f), Leg(corner, 90, 40, 8, 4.3f)}, 1, 0},
  };
  for (const Case& c : cases) {
    const std::vector<RoadStrip> found = RoadStrip::Find(c.roads);
    ASSERT_EQ(static_cast<int>(found.size()), c.strips) << c.name;
    if (found.empty()) continue;
    EXPECT_EQ(found[0].roads.size(), c.roads.size()) << c.name;
    // Rounded joints have arcs: many stations; a mitre has one per joint.
    const std::size_t mitred = 2 + c.roads.size() - 1;
    if (c.rounded)
      EXPECT_GT(found[0].stations.size(), mitred + 4) << c.name;
    else
      EXPECT_EQ(found[0].stations.size(), mitred) << c.name;
    ExpectStripsMeetTheirRoads(c.roads, c.name);
  }
}

class RoadStripCourseTest : public testing::EngineFixture {};

// Downtown Bay's four right-angle bends: each road keeps its box collider,
// the joined ones lose their own look, and strips in the road's look draw
// them instead.
TEST_F(RoadStripCourseTest, ACourseKeepsEveryRoadColliderAndDrawsItsBendsAsStrips) {
  const LevelData data =
      LevelDataLoader::LoadNumber(cs::DiskFileSource(), RunOptions::DefaultAssetDir(), 8);
  cs::GameObject* root = CourseBuilder::Build(activeScene(), data, nullptr);
  int roads = 0, drawnRoads = 0, strips = 0;
  for (const cs::BoxCollider* c : root->GetComponentsInChildren<cs::BoxCollider>(true)) {
    const std::string& name = c->gameObject().name;  // "Road3", not "RoadEnd1"
    if (name.rfind("Road", 0) != 0 || name.size() < 5 || !std::isdigit(name[4]) || c->isTrigger())
      continue;
    ++roads;
    if (c->GetComponent<cs::MeshRenderer>()) ++drawnRoads;
  }
  int vergeStrips = 0;
  for (const cs::MeshRenderer* r : root->GetComponentsInChildren<cs::MeshRenderer>(true)) {
    // Built meshes other than the parked cars' bodies.
    if (r->mesh() != cs::MeshKind::Built || Shapes::IsCarBody(*r)) continue;
    ASSERT_TRUE(r->data());
    EXPECT_FALSE(r->data()->indices.empty());
    EXPECT_EQ(r->GetComponent<cs::BoxCollider>(), nullptr) << "looks only";
    EXPECT_FALSE(r->castShadow()) << "it lies on the ground";
    if (r->gameObject().name.rfind("VergeStrip", 0) == 0) {
      ++vergeStrips;
      continue;
    }
    ++strips;
    EXPECT_EQ(r->gameObject().name.rfind("RoadStrip", 0), 0u);
    EXPECT_EQ(r->material().pattern, cs::SurfacePattern::Lanes);
  }
  int roadShapes = 0;
  for (const auto& s : data.geometry) roadShapes += s.kind == LevelData::ShapeKind::Road;
  EXPECT_EQ(roads, roadShapes);
  EXPECT_EQ(strips, 1) << "one run of roads from the start to the car park";
  EXPECT_EQ(drawnRoads, 1) << "only the car park's wide slab keeps its box look";
  // The verges: every road keeps its four solid slopes; the run's are drawn
  // by one strip along it, but for the slopes at its two free ends.
  EXPECT_EQ(vergeStrips, 1);
  int verges = 0, drawnVerges = 0;
  for (const cs::BoxCollider* c : root->GetComponentsInChildren<cs::BoxCollider>(true)) {
    const std::string& name = c->gameObject().name;
    if (name.rfind("Verge", 0) != 0 || name.rfind("VergeStrip", 0) == 0) continue;
    ++verges;
    if (c->GetComponent<cs::MeshRenderer>()) ++drawnVerges;
  }
  EXPECT_EQ(verges, 4 * roadShapes);
  EXPECT_EQ(drawnVerges, 4 + 2);
}

}  // namespace
}  // namespace curbside
