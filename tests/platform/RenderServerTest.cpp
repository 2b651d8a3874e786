// The render server's instance list, headless: shapes register when they
// become active and enabled and leave when they stop, tell the server of
// every change after that, and a refresh reads again only the poses that
// moved and looks for the shadow group only where a shape was moved to
// another parent or a group came or went. The counts of the last refresh
// tell that nothing is walked while nothing changed.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/mesh/GroundShadow.h"
#include "platform/mesh/MeshFactory.h"
#include "platform/mesh/MeshRenderer.h"
#include "platform/mesh/RenderServer.h"
#include "platform/mesh/VehicleLook.h"
#include "support/EngineFixture.h"

namespace {

class RenderServerTest : public curbside::testing::EngineFixture {
 protected:
  cs::MeshRenderer* Shape(const std::string& name, cs::Transform* parent = nullptr) {
    cs::GameObject* go = engine.CreateGameObject(name, parent);
    return go->AddComponent<cs::MeshRenderer>();
  }
  const cs::RenderServer::Instance* Of(const cs::MeshRenderer* r) const { return server->Find(*r); }

  cs::RenderServer* server = &cs::RenderServer::Of(engine);
};

TEST(RenderServerAbsentTest, AHeadlessRunWithoutAServerKeepsNoInstances) {
  cs::Engine engine{
      cs::EngineConfig{.headless = true, .seed = 1, .webBase = curbside::testing::kNoWebOrigin}};
  auto* r = engine.CreateGameObject("Box")->AddComponent<cs::MeshRenderer>();
  r->SetSize({2, 2, 2});
  EXPECT_EQ(cs::RenderServer::Find(engine), nullptr);
  // A server made later takes the shapes live then.
  cs::RenderServer& server = cs::RenderServer::Of(engine);
  ASSERT_NE(server.Find(*r), nullptr);
  EXPECT_EQ(server.instances().size(), 1u);
}

struct Change {
  const char* name;
  std::function<void(cs::MeshRenderer&)> apply;
  bool casts;  // afterwards
};

TEST_F(RenderServerTest, EveryChangeAfterRegistrationMovesTheInstanceOn) {
  const std::vector<Change> changes = {
      {"Size",
       [](cs::MeshRenderer& r) {
         r.SetSize({1, 3, 1});
       },
       true},
      {"Offset",
       [](cs::MeshRenderer& r) {
         r.SetOffset({0, 1, 0});
       },
       true},
      {"OpaqueMaterial",
       [](cs::MeshRenderer& r) {
         r.SetMaterial({"Red", {1, 0, 0, 1}, 0.2f, false});
       },
       true},
      {"SeeThroughMaterial",
       [](cs::MeshRenderer& r) {
         r.SetMaterial({"Glass", {1, 1, 1, 0.5f}, 0.2f, false});
       },
       false},
      {"Plane", [](cs::MeshRenderer& r) { r.SetMesh(cs::MeshKind::Plane); }, false},
      {"NoShadow", [](cs::MeshRenderer& r) { r.SetCastShadow(false); }, false},
      {"MeshData",
       [](cs::MeshRenderer& r) {
         r.SetMesh(std::make_shared<const cs::MeshData>(cs::MeshFactory::Box()),
                   cs::MeshKind::Unit);
       },
       true},
  };
  for (const Change& c : changes) {
    cs::MeshRenderer* r = Shape(c.name);
    server->Refresh();
    ASSERT_NE(Of(r), nullptr) << c.name;
    EXPECT_TRUE(r->casts()) << c.name;
    const std::uint64_t before = Of(r)->version;
    c.apply(*r);
    EXPECT_GT(Of(r)->version, before) << c.name;
    EXPECT_EQ(r->casts(), c.casts) << c.name;
    // Only the changed instance moved on: nothing was read again for it.
    server->Refresh();
    EXPECT_EQ(server->lastRefresh().posesRead, 0) << c.name;
    EXPECT_EQ(server->lastRefresh().groupsFound, 0) << c.name;
  }
}

TEST_F(RenderServerTest, AShapeIsAnInstanceWhileActiveAndEnabledInCreationOrder) {
  cs::MeshRenderer* a = Shape("A");
  cs::MeshRenderer* b = Shape("B");
  cs::MeshRenderer* c = Shape("C");
  auto names = [&] {
    std::string out;
    for (const auto& in : server->instances()) out += in.renderer->gameObject().name;
    return out;
  };
  EXPECT_EQ(names(), "ABC");
  b->SetEnabled(false);
  EXPECT_EQ(names(), "AC");
  a->gameObject().SetActive(false);
  EXPECT_EQ(names(), "C");
  // Back in their place, as the engine's registry orders them.
  a->gameObject().SetActive(true);
  b->SetEnabled(true);
  EXPECT_EQ(names(), "ABC");
  // A change while away is read when it comes back: a new version.
  const std::uint64_t kept = Of(b)->version;
  b->SetEnabled(false);
  b->SetSize({5, 5, 5});
  b->SetEnabled(true);
  EXPECT_NE(Of(b)->version, kept);
  engine.Destroy(&c->gameObject());
  engine.Step(kFrame);
  EXPECT_EQ(names(), "AB");
}

TEST_F(RenderServerTest, ARefreshReadsOnlyThePosesThatMovedAndTheGroupsThatMayHaveChanged) {
  cs::GameObject* car = engine.CreateGameObject("Car");
  auto* look = car->AddComponent<cs::VehicleLook>();
  cs::MeshRenderer* body = Shape("Body", &car->transform());
  cs::MeshRenderer* cone = Shape("Cone");
  cs::GameObject* dancer = engine.CreateGameObject("Dancer");
  cs::MeshRenderer* arm = Shape("Arm", &dancer->transform());
  server->Refresh();
  EXPECT_EQ(Of(body)->group, look);
  EXPECT_EQ(Of(cone)->group, nullptr);
  // Nothing changed: nothing is read, nothing looked for.
  server->Refresh();
  EXPECT_EQ(server->lastRefresh().posesRead, 0);
  EXPECT_EQ(server->lastRefresh().groupsFound, 0);

  // The car moves: its body's pose is read again, and nothing else.
  car->transform().SetPosition({4, 0, 0});
  server->Refresh();
  EXPECT_EQ(server->lastRefresh().posesRead, 1);
  EXPECT_EQ(server->lastRefresh().groupsFound, 0);
  EXPECT_EQ(glm::vec3(Of(body)->world[3]), glm::vec3(4, 0, 0));

  // The cone is put on the car: it moves with the car's group from now on.
  cone->transform().SetParent(&car->transform(), false);
  server->Refresh();
  EXPECT_EQ(server->lastRefresh().posesRead, 1);
  EXPECT_EQ(server->lastRefresh().groupsFound, 1);
  EXPECT_EQ(Of(cone)->group, look);
  EXPECT_EQ(glm::vec3(Of(cone)->world[3]), glm::vec3(4, 0, 0));

  // A group that comes on an object above shapes that are registered
  // already: they find it at the next refresh, and only they look.
  auto* figure = dancer->AddComponent<cs::GroundShadow>();
  server->Refresh();
  EXPECT_EQ(server->lastRefresh().groupsFound, 1);
  EXPECT_EQ(Of(arm)->group, figure);
  figure->SetEnabled(false);
  server->Refresh();
  EXPECT_EQ(server->lastRefresh().groupsFound, 1);
  EXPECT_EQ(Of(arm)->group, nullptr);
  EXPECT_EQ(Of(body)->group, look);
}

}  // namespace
