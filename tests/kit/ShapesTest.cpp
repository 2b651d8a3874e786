// The game's own meshes and how its builders put them on a renderer: the
// unit shapes stay within the unit cube and wind outwards, the car body is
// shaped by its axle layout (arches over the wheels, none without them),
// and the shared meshes are built once and shared.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/CarMeshes.h"
#include "kit/PropMeshes.h"
#include "kit/Shapes.h"
#include "platform/engine/GameObject.h"
#include "platform/mesh/MeshRenderer.h"
#include "support/EngineFixture.h"

namespace curbside {
namespace {

// Every triangle's winding agrees with its vertices' normals (they face the
// side it is seen counter-clockwise from), and every index is in range.
void ExpectWoundOutwards(const cs::MeshData& m, const std::string& name) {
  ASSERT_EQ(m.indices.size() % 3, 0u) << name;
  int against = 0;
  for (std::size_t i = 0; i < m.indices.size(); i += 3) {
    ASSERT_LT(m.indices[i + 2], m.vertices.size()) << name;
    const cs::MeshVertex& a = m.vertices[m.indices[i]];
    const cs::MeshVertex& b = m.vertices[m.indices[i + 1]];
    const cs::MeshVertex& c = m.vertices[m.indices[i + 2]];
    const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
    if (glm::length(face) < 1e-9f) continue;  // a sliver at a cone's tip
    if (glm::dot(face, a.normal + b.normal + c.normal) <= 0.0f) ++against;
  }
  EXPECT_EQ(against, 0) << name;
}

struct UnitCase {
  const char* name;
  std::function<cs::MeshData()> build;
  bool painted;  // some of it takes the material's colour
  bool fixed;    // and some has a fixed colour
};

TEST(KitMeshesTest, UnitShapesFillTheUnitCubeAndWindOutwards) {
  const std::vector<UnitCase> cases = {
      {"Cone", PropMeshes::Cone, true, true},
      {"Tree", PropMeshes::Tree, true, true},
      {"Arrow", PropMeshes::Arrow, true, false},
      {"Wheel", CarMeshes::Wheel, false, true},
  };
  for (const UnitCase& c : cases) {
    const cs::MeshData m = c.build();
    ASSERT_FALSE(m.vertices.empty()) << c.name;
    glm::vec3 lo(1e9f), hi(-1e9f);
    bool painted = false, fixed = false;
    for (const cs::MeshVertex& v : m.vertices) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
      (v.paint == cs::MeshData::kMaterial ? painted : fixed) = true;
    }
    EXPECT_TRUE(glm::all(glm::greaterThanEqual(lo, glm::vec3(-0.5f - 1e-5f)))) << c.name;
    EXPECT_TRUE(glm::all(glm::lessThanEqual(hi, glm::vec3(0.5f + 1e-5f)))) << c.name;
    // It reaches the cube's floor and roof: scaled to a size, it is that tall.
    EXPECT_NEAR(lo.y, -0.5f, 1e-5f) << c.name;
    EXPECT_NEAR(hi.y, 0.5f, 1e-5f) << c.name;
    EXPECT_EQ(painted, c.painted) << c.name;
    EXPECT_EQ(fixed, c.fixed) << c.name;
    ExpectWoundOutwards(m, c.name);
  }
}

// The lowest point of the painted triangles that span `z` along the car:
// the body's underside there.
float LowestOver(const cs::MeshData& m, float z) {
  float lowest = 1e9f;
  for (std::size_t i = 0; i < m.indices.size(); i += 3) {
    float z0 = 1e9f, z1 = -1e9f, y = 1e9f;
    bool painted = true;
    for (std::size_t k = 0; k < 3; ++k) {
      const cs::MeshVertex& v = m.vertices[m.indices[i + k]];
      painted = painted && v.paint == cs::MeshData::kMaterial;
      z0 = std::min(z0, v.position.z);
      z1 = std::max(z1, v.position.z);
      y = std::min(y, v.position.y);
    }
    if (painted && z0 <= z && z <= z1) lowest = std::min(lowest, y);
  }
  return lowest;
}

TEST(KitMeshesTest, ACarBodyArchesOverItsWheelsAndNotWithoutThem) {
  CarBodyLayout wheeled;  // the defaults: wheels under a 4.2 m body
  const CarBodyLayout bare = CarBodyLayout::WithoutWheels(wheeled.size, wheeled.center);
  const float underside = wheeled.center.y - wheeled.size.y * 0.5f;
  for (const CarBodyLayout& layout : {wheeled, bare}) {
    const cs::MeshData m = CarMeshes::Body(layout);
    ExpectWoundOutwards(m, "body");
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const cs::MeshVertex& v : m.vertices) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
    }
    // Within its size about its centre; the bumpers stand out a little.
    const glm::vec3 half = layout.size * 0.5f + glm::vec3(0.01f, 0.01f, 0.06f);
    EXPECT_TRUE(glm::all(glm::greaterThanEqual(lo, layout.center - half)));
    EXPECT_TRUE(glm::all(glm::lessThanEqual(hi, layout.center + half)));
  }
  const cs::MeshData arched = CarMeshes::Body(wheeled);
  const cs::MeshData flat = CarMeshes::Body(bare);
  for (float axle : {wheeled.frontAxle, wheeled.rearAxle}) {
    // A wheel fits under the arch; without arches it would cut the body.
    EXPECT_GE(LowestOver(arched, axle), wheeled.wheelTop) << axle;
    EXPECT_LT(LowestOver(flat, axle), wheeled.wheelTop - 0.2f) << axle;
  }
  // Between the axles the body reaches down to its underside.
  EXPECT_NEAR(LowestOver(arched, 0.0f), underside, 1e-5f);
}

class ShapesTest : public testing::EngineFixture {
 protected:
  cs::MeshRenderer* Renderer() {
    return CreateGameObject("Shape")->AddComponent<cs::MeshRenderer>();
  }
};

TEST_F(ShapesTest, EachShapeGivesItsMeshAndARoundShapeIsAsDeepAsItIsWide) {
  struct Case {
    Shape shape;
    cs::MeshKind kind;
    std::shared_ptr<const cs::MeshData> data;
    glm::vec3 size;  // for a size of (2, 3, 5)
  };
  const std::vector<Case> cases = {
      {Shape::Box, cs::MeshKind::Box, nullptr, {2, 3, 5}},
      {Shape::Cylinder, cs::MeshKind::Cylinder, nullptr, {2, 3, 5}},
      {Shape::Plane, cs::MeshKind::Plane, nullptr, {2, 3, 5}},
      {Shape::Cone, cs::MeshKind::Unit, Shapes::Cone(), {2, 3, 2}},
      {Shape::Tree, cs::MeshKind::Unit, Shapes::Tree(), {2, 3, 2}},
      {Shape::Arrow, cs::MeshKind::Unit, Shapes::Arrow(), {2, 3, 5}},
  };
  for (const Case& c : cases) {
    cs::MeshRenderer* r = Renderer();
    Shapes::Set(*r, c.shape, {2, 3, 5}, {0, 1, 0});
    EXPECT_EQ(r->mesh(), c.kind);
    EXPECT_EQ(r->data(), c.data);
    EXPECT_EQ(r->size(), c.size);
    EXPECT_EQ(r->offset(), glm::vec3(0, 1, 0));
    EXPECT_FALSE(Shapes::IsCarBody(*r));
  }
  // Every cone shows the one mesh.
  EXPECT_EQ(Shapes::Cone(), Shapes::Cone());
}

TEST_F(ShapesTest, ACarBodyIsBuiltAboutItsCentreAndSharedWhileShown) {
  CarBodyLayout layout;
  layout.center = {0, 0.35f, 0};
  cs::MeshRenderer* a = Renderer();
  cs::MeshRenderer* b = Renderer();
  Shapes::SetCarBody(*a, layout);
  Shapes::SetCarBody(*b, layout);
  EXPECT_EQ(a->mesh(), cs::MeshKind::Built);
  EXPECT_EQ(a->offset(), layout.center) << "the renderer keeps the body's centre";
  EXPECT_EQ(a->size(), layout.size);
  EXPECT_EQ(a->data(), b->data()) << "one mesh for one layout";
  EXPECT_TRUE(Shapes::IsCarBody(*a));
  // Its vertices are the body's, moved so that the offset puts them back.
  const cs::MeshData built = CarMeshes::Body(layout);
  ASSERT_EQ(a->data()->vertices.size(), built.vertices.size());
  for (std::size_t i = 0; i < built.vertices.size(); i += 17)
    EXPECT_LT(
        glm::distance(a->data()->vertices[i].position + layout.center, built.vertices[i].position),
        1e-5f);

  // A showroom model's body (no wheels) is another mesh, and a body goes
  // once no renderer shows it.
  cs::MeshRenderer* model = Renderer();
  Shapes::Set(*model, Shape::CarBody, layout.size, layout.center);
  EXPECT_NE(model->data(), a->data());
  EXPECT_TRUE(Shapes::IsCarBody(*model));
  std::weak_ptr<const cs::MeshData> kept = a->data();
  a->SetMesh(cs::MeshKind::Box);
  b->SetMesh(cs::MeshKind::Box);
  EXPECT_TRUE(kept.expired());
  EXPECT_FALSE(Shapes::IsCarBody(*a));
}

}  // namespace
}  // namespace curbside
