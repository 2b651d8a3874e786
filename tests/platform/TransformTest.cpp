// Local and world layout, Euler angles, and re-parenting.
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "support/EngineFixture.h"

namespace {

using curbside::testing::EngineFixture;

// The tests set positions, angles, scales and parents on transforms and read back the matching
// local or world values, within a small tolerance because rotations round. Others cover the
// hierarchy: a refused loop, activity inherited from a parent, and lookup by path. The last runs
// two engines side by side to show that their change counters are separate.
void ExpectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class TransformTest : public EngineFixture {};

TEST_F(TransformTest, EulerAnglesRoundTripInDegrees) {
  auto* go = CreateGameObject("A");
  const glm::vec3 cases[] = {{0, 0, 0}, {0, 90, 0}, {30, 45, 10}, {0, 270, 0}, {350, 10, 5}};
  for (glm::vec3 e : cases) {
    go->transform().SetLocalEulerAngles(e);
    ExpectNear(go->transform().localEulerAngles(), e);
  }
  // Angles read back from 0 up to 360, so a turn of -90 returns as 270.
  go->transform().SetLocalEulerAngles({0, -90, 0});
  ExpectNear(go->transform().localEulerAngles(), {0, 270, 0});
}

TEST_F(TransformTest, YawTurnsForwardAboutTheVerticalAxis) {
  auto* go = CreateGameObject("A");
  go->transform().SetEulerAngles({0, 90, 0});
  ExpectNear(go->transform().forward(), {1, 0, 0});
}

TEST_F(TransformTest, WorldLayoutComposesThroughParents) {
  auto* parent = CreateGameObject("P");
  parent->transform().SetPosition({10, 0, 0});
  parent->transform().SetEulerAngles({0, 90, 0});
  parent->transform().SetLocalScale({2, 2, 2});
  auto* child = CreateGameObject("C", &parent->transform());
  child->transform().SetLocalPosition({0, 0, 1});
  // The parent's scale makes the offset 1 x 2 = 2, its yaw turns that from +z to +x, and its
  // position adds 10, giving 12.
  ExpectNear(child->transform().position(), {12, 0, 0});
  child->transform().SetPosition({10, 4, 0});
  // The child is 4 above the parent in the world; yaw leaves height alone and the scale of 2
  // halves it to 2.
  ExpectNear(child->transform().localPosition(), {0, 2, 0});
  ExpectNear(
      parent->transform().InverseTransformPoint(parent->transform().TransformPoint({1, 2, 3})),
      {1, 2, 3});
}

TEST_F(TransformTest, ReparentingKeepsWorldOrLocalLayoutAsAsked) {
  auto* a = CreateGameObject("A");
  a->transform().SetPosition({5, 0, 0});
  auto* b = CreateGameObject("B");
  b->transform().SetPosition({0, 0, 3});

  auto* keepWorld = CreateGameObject("W");
  keepWorld->transform().SetPosition({1, 1, 1});
  keepWorld->transform().SetParent(&a->transform(), true);
  ExpectNear(keepWorld->transform().position(), {1, 1, 1});
  // Keeping the world position means the parent's x is taken off: 1 - 5 = -4.
  ExpectNear(keepWorld->transform().localPosition(), {-4, 1, 1});

  auto* keepLocal = CreateGameObject("L");
  keepLocal->transform().SetLocalPosition({1, 1, 1});
  keepLocal->transform().SetParent(&b->transform(), false);
  ExpectNear(keepLocal->transform().localPosition(), {1, 1, 1});
  // The local offset stays and the new parent's z is added: 1 + 3 = 4.
  ExpectNear(keepLocal->transform().position(), {1, 1, 4});
}

TEST_F(TransformTest, ParentingIntoOwnSubtreeIsRefused) {
  auto* a = CreateGameObject("A");
  auto* b = CreateGameObject("B", &a->transform());
  // B is already a child of A, so this would close a loop; the call leaves both links as they
  // were.
  a->transform().SetParent(&b->transform());
  EXPECT_EQ(a->transform().parent(), nullptr);
  EXPECT_EQ(b->transform().parent(), &a->transform());
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentDeactivatesInHierarchy) {
  auto* off = CreateGameObject("Off");
  off->SetActive(false);
  auto* go = CreateGameObject("Go");
  go->transform().SetParent(&off->transform());
  // The object's own flag is not touched, so leaving the inactive parent is enough to make it
  // active again.
  EXPECT_TRUE(go->activeSelf());
  EXPECT_FALSE(go->activeInHierarchy());
  go->transform().SetParent(nullptr);
  EXPECT_TRUE(go->activeInHierarchy());
}

TEST_F(TransformTest, FindWalksAPathOfChildNames) {
  auto* root = CreateGameObject("Root");
  auto* mid = CreateGameObject("Mid", &root->transform());
  auto* leaf = CreateGameObject("Leaf", &mid->transform());
  EXPECT_EQ(root->transform().Find("Mid/Leaf"), &leaf->transform());
  // A bare name matches direct children only; a grandchild needs its path.
  EXPECT_EQ(root->transform().Find("Leaf"), nullptr);
}

TEST_F(TransformTest, ChangeStampsAreTheEnginesOwnAndAWatchedChangeShowsOnlyThere) {
  cs::Engine other;
  cs::Transform& here = engine.CreateGameObject("Here")->transform();
  cs::Transform& there = other.CreateGameObject("There")->transform();
  here.Watch();
  there.Watch();
  // Read after both Watch calls, so that nothing they do to the counter can be taken for a later
  // change.
  const std::uint64_t thereBefore = there.StampNow();
  const std::uint64_t watchedThereBefore = there.WatchedStamp();

  here.SetLocalPosition({1, 2, 3});
  EXPECT_GT(here.movedStamp(), 0u);
  EXPECT_EQ(here.WatchedStamp(), here.movedStamp());
  EXPECT_EQ(there.StampNow(), thereBefore) << "the other engine's counter did not move";
  EXPECT_EQ(there.WatchedStamp(), watchedThereBefore);

  there.SetLocalScale({2, 2, 2});
  EXPECT_EQ(there.WatchedStamp(), there.scaledStamp());
  // A change of scale raises the moved stamp as well, though the position was not set.
  EXPECT_GT(there.movedStamp(), thereBefore);
}

}  // namespace
