// Rigid bodies on static geometry: falling and resting, velocities,
// kinematic bodies, ray queries, and changes that the world is told of.
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/EngineFixture.h"
#include "support/TestVehicle.h"

namespace {

using curbside::testing::EngineFixture;

// Fixture of static geometry and dynamic bodies on one slab. Each test builds its objects through
// Box or Body, lets the engine step, then reads Transforms, velocities or a ray hit, so the
// expected heights can be worked out by hand from the slab's top at y = 0.
class BodyTest : public EngineFixture {
 protected:
  // The slab is 1 m thick and centred at y = -0.5, so its top lies at exactly 0. It reaches 50 m
  // from the origin along x and z; a ray that should fall through to the ground has to stay within
  // that.
  BodyTest() { ground = Box("Ground", {0.0f, -0.5f, 0.0f}, {100.0f, 1.0f, 100.0f}); }

  // Without a Rigidbody the box is scenery. Its origin is its middle, so its top lies at at.y +
  // size.y / 2.
  cs::BoxCollider* Box(const char* name, glm::vec3 at, glm::vec3 size) {
    auto* o = engine.CreateGameObject(name);
    o->transform().SetPosition(at);
    auto* box = o->AddComponent<cs::BoxCollider>();
    box->SetSize(size);
    return box;
  }
  // Builds on Box with a 1 m cube, so a body at rest on the ground has its origin at y = 0.5.
  cs::Rigidbody* Body(const char* name, glm::vec3 at) {
    auto* box = Box(name, at, glm::vec3(1.0f));
    return box->gameObject().AddComponent<cs::Rigidbody>();
  }

  cs::BoxCollider* ground = nullptr;
};

TEST_F(BodyTest, FallingBoxLandsOnTheGroundAndRests) {
  cs::Rigidbody* box = Body("Crate", {0.0f, 5.0f, 0.0f});
  StepSeconds(0.5);
  // Under earth gravity half a second of free fall covers about 1.2 m, from 5 to about 3.8, and
  // reaches about 4.9 m/s; both bounds leave slack for the step size.
  EXPECT_LT(box->transform().position().y, 4.0f);
  EXPECT_LT(box->velocity().y, -3.0f);
  StepSeconds(3.0);
  EXPECT_NEAR(box->transform().position().y, 0.5f, 0.02f);
  EXPECT_NEAR(glm::length(box->velocity()), 0.0f, 0.01f);
  // The ground has a collider but no Rigidbody, so it does not count as a body.
  EXPECT_EQ(cs::PhysicsWorld::Of(engine).bodyCount(), 1);
}

TEST_F(BodyTest, ZeroingTheVelocitiesStopsTheBodyWhereItIs) {
  cs::Rigidbody* box = Body("Drifter", {0.0f, 10.0f, 0.0f});
  // With gravity on, the body would start to fall again after its velocities are zeroed, and the
  // check of its place would fail.
  box->SetUseGravity(false);
  box->SetVelocity({3.0f, 0.0f, 0.0f});
  box->SetAngularVelocity({0.0f, 2.0f, 0.0f});
  StepSeconds(0.5);
  // 3 m/s for 0.5 s is about 1.5 m.
  EXPECT_GT(box->transform().position().x, 1.0f);

  box->SetVelocity(glm::vec3(0.0f));
  box->SetAngularVelocity(glm::vec3(0.0f));
  EXPECT_EQ(box->velocity(), glm::vec3(0.0f)) << "reads back what was set before the next step";
  const glm::vec3 at = box->transform().position();
  const glm::quat turned = box->transform().rotation();
  StepSeconds(1.0);
  EXPECT_NEAR(glm::length(box->transform().position() - at), 0.0f, 1e-5f);
  // A quaternion and its negative are the same turn, so the dot product may be 1 or -1; the
  // absolute value accepts both.
  EXPECT_NEAR(std::abs(glm::dot(box->transform().rotation(), turned)), 1.0f, 1e-6f);
}

TEST_F(BodyTest, KinematicBodyFollowsItsTransformUntilReleased) {
  cs::Rigidbody* lift = Body("Lift", {0.0f, 5.0f, 0.0f});
  lift->SetKinematic(true);
  StepSeconds(1.0);
  // The comparison is exact, so even a tiny drift written back to the Transform fails.
  EXPECT_EQ(lift->transform().position(), glm::vec3(0.0f, 5.0f, 0.0f)) << "no gravity";

  lift->transform().SetPosition({10.0f, 5.0f, 0.0f});
  // The Transform alone was changed; this step is what carries the new pose over to the body.
  StepFrames(1);
  cs::RaycastHit hit;
  auto& world = cs::PhysicsWorld::Of(engine);
  ASSERT_TRUE(world.Raycast({10.0f, 20.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 50.0f, hit));
  EXPECT_EQ(hit.rigidbody, lift) << "the body moved with its Transform";
  EXPECT_NEAR(hit.point.y, 5.5f, 1e-4f);

  // The lift has just jumped 10 m within one frame. If that move were kept as a speed, the body
  // would shoot off along x on release instead of dropping straight down.
  lift->SetKinematic(false);
  StepSeconds(2.0);
  EXPECT_NEAR(lift->transform().position().y, 0.5f, 0.02f);
  EXPECT_NEAR(lift->transform().position().x, 10.0f, 0.01f)
      << "released at rest, not with the speed of its last move";
}

TEST_F(BodyTest, RaycastReportsPointNormalAndColliderOfGeometryAndBodies) {
  cs::BoxCollider* ramp = Box("Ramp", {20.0f, 0.0f, 0.0f}, {4.0f, 1.0f, 10.0f});
  ramp->transform().SetEulerAngles({-20.0f, 0.0f, 0.0f});  // rises towards +Z
  cs::GameObject& car = curbside::testing::TestVehicle::Create(engine.activeScene());
  // No frame is stepped in this test, so the rays must find the ramp and the car where they were
  // just placed.
  car.transform().SetPosition({-20.0f, 0.4f, 0.0f});
  auto& world = cs::PhysicsWorld::Of(engine);
  cs::RaycastHit hit;

  // The direction has length 2 on purpose: the reported distance must be in metres, not in
  // multiples of the direction.
  ASSERT_TRUE(world.Raycast({20.0f, 10.0f, 0.0f}, {0.0f, -2.0f, 0.0f}, 30.0f, hit));
  EXPECT_EQ(hit.collider, ramp);
  EXPECT_EQ(hit.rigidbody, nullptr);
  const glm::vec3 up = ramp->transform().up();
  EXPECT_NEAR(glm::dot(hit.normal, up), 1.0f, 1e-5f);
  // The ray goes down through the ramp's centre. The top face is 0.5 m from it along the normal,
  // which is 0.5 / cos(20°), about 0.532, straight up; the distance is then about 9.468.
  EXPECT_NEAR(hit.point.y, 0.5f / std::cos(glm::radians(20.0f)), 1e-4f);
  EXPECT_NEAR(hit.distance, 10.0f - hit.point.y, 1e-4f);

  ASSERT_TRUE(world.Raycast({-20.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 30.0f, hit));
  EXPECT_EQ(hit.collider, car.GetComponent<cs::BoxCollider>()) << "the car's body, not a wheel";
  EXPECT_EQ(hit.rigidbody, car.GetComponent<cs::Rigidbody>());
  // The same ray with the car's body as the one to ignore goes on to the ground below.
  ASSERT_TRUE(world.Raycast({-20.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 30.0f, hit,
                            car.GetComponent<cs::Rigidbody>()));
  EXPECT_EQ(hit.collider, ground);
  EXPECT_NEAR(hit.point.y, 0.0f, 1e-5f);

  EXPECT_FALSE(world.Raycast({0.0f, 10.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 30.0f, hit));
  EXPECT_FALSE(world.Raycast({0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 5.0f, hit))
      << "the ground lies beyond the ray's length";
}

// Scenery is looked at again only after a Transform its pose is made of
// changed (the world watches those Transforms): every way of moving a static
// box reaches the next step, however long everything stood still before.
TEST_F(BodyTest, EveryWayOfMovingSceneryReachesTheNextStep) {
  struct Rig {
    cs::GameObject* grand = nullptr;   // at (x, 5, 0)
    cs::GameObject* parent = nullptr;  // under grand, at its origin
    cs::BoxCollider* box = nullptr;    // under parent, 2 m cube at its origin
    cs::GameObject* other = nullptr;   // a second root, at (x, 8, 0)
  };
  struct Case {
    const char* what;
    void (*move)(Rig&);
    void (*then)(Rig&);  // one step later, or null
    // The box starts with its top at 5 + 1 = 6. Raised by 3 it is 9; with the grandparent at 2 it
    // is 3; at double scale 5 + 2 = 7; at 6 m height 5 + 3 = 8; under the other root 8 + 1 = 9.
    float top;           // where a ray from above meets the box at the end
  };
  const Case cases[] = {
      {"the box itself",
       [](Rig& r) {
         r.box->transform().SetLocalPosition({0, 3, 0});
       },
       nullptr, 9.0f},
      {"its grandparent",
       [](Rig& r) {
         r.grand->transform().SetPosition({r.grand->transform().position().x, 2, 0});
       },
       nullptr, 3.0f},
      {"its parent's scale", [](Rig& r) { r.parent->transform().SetLocalScale(glm::vec3(2.0f)); },
       nullptr, 7.0f},
      {"its size alone",
       [](Rig& r) {
         r.box->SetSize({2, 6, 2});
       },
       nullptr, 8.0f},
      {"a new parent", [](Rig& r) { r.box->transform().SetParent(&r.other->transform(), false); },
       nullptr, 9.0f},
      {"the new parent, a step after",
       [](Rig& r) { r.box->transform().SetParent(&r.other->transform(), false); },
       [](Rig& r) {
         // The reparenting has already been taken in by a step, so this move arrives only if the
         // new parent is watched as well: 8 + 2 + 1 = 11.
         r.other->transform().SetLocalPosition(r.other->transform().localPosition() +
                                               glm::vec3(0, 2, 0));
       },
       11.0f},
  };
  auto& world = cs::PhysicsWorld::Of(engine);
  float x = 20.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Boxes of earlier cases stay in the scene; 10 m of spacing keeps them out of this case's ray.
    x += 10.0f;
    Rig r;
    r.grand = engine.CreateGameObject("Grand");
    r.grand->transform().SetPosition({x, 5, 0});
    r.parent = engine.CreateGameObject("Parent", &r.grand->transform());
    r.box = engine.CreateGameObject("Box", &r.parent->transform())->AddComponent<cs::BoxCollider>();
    r.box->SetSize(glm::vec3(2.0f));
    r.other = engine.CreateGameObject("Other");
    r.other->transform().SetPosition({x, 8, 0});
    // The long stillness uses up the changes made while building, so only the move under test can
    // bring the box up to date.
    StepFrames(30);
    cs::RaycastHit hit;
    ASSERT_TRUE(world.Raycast({x, 50, 0}, {0, -1, 0}, 100.0f, hit));
    EXPECT_NEAR(hit.point.y, 6.0f, 1e-4f) << "where it was built";
    c.move(r);
    engine.Step(kFrame);
    if (c.then) {
      c.then(r);
      engine.Step(kFrame);
    }
    ASSERT_TRUE(world.Raycast({x, 50, 0}, {0, -1, 0}, 100.0f, hit));
    EXPECT_EQ(hit.collider, r.box);
    EXPECT_NEAR(hit.point.y, c.top, 1e-4f);
  }
}

// A collider tells the world of every change to what it mirrors, and the
// step looks only at those: each change reaches the next step, also when the
// collider is switched off, on again or destroyed before it, and however
// long everything stood still before.
TEST_F(BodyTest, EveryChangeToAColliderReachesTheNextStep) {
  struct Case {
    const char* what;
    void (*change)(cs::BoxCollider&, cs::Engine&);
    void (*then)(cs::BoxCollider&, cs::Engine&);  // one step later, or null
    // A trigger, a sensor, or a collider that is off or gone does not stop the ray, which then
    // meets the ground at 0.
    bool boxHit;  // whether a ray from above meets the box at the end (else the ground)
    float top;    // where it meets it
  };
  const Case cases[] = {
      {"made a trigger", [](cs::BoxCollider& b, cs::Engine&) { b.SetTrigger(true); }, nullptr,
       false, 0.0f},
      {"made a sensor", [](cs::BoxCollider& b, cs::Engine&) { b.SetSensorOnly(true); }, nullptr,
       false, 0.0f},
      {"a trigger made solid again", [](cs::BoxCollider& b, cs::Engine&) { b.SetTrigger(true); },
       [](cs::BoxCollider& b, cs::Engine&) { b.SetTrigger(false); }, true, 6.0f},
      {"its centre",
       [](cs::BoxCollider& b, cs::Engine&) {
         // The centre offset adds to the object's position: 5 + 2 + 1 = 8.
         b.SetCenter({0, 2, 0});
       },
       nullptr, true, 8.0f},
      {"resized, then switched off",
       [](cs::BoxCollider& b, cs::Engine&) {
         b.SetSize({2, 6, 2});
         // The resize is still pending when the collider goes off; handling it must not put the
         // shape back into the world.
         b.SetEnabled(false);
       },
       nullptr, false, 0.0f},
      {"resized while switched off",
       [](cs::BoxCollider& b, cs::Engine&) {
         b.SetEnabled(false);
         // A size set while the collider is off must be there once it is on again: 5 + 3 = 8.
         b.SetSize({2, 6, 2});
         b.SetEnabled(true);
       },
       nullptr, true, 8.0f},
      {"resized, then destroyed",
       [](cs::BoxCollider& b, cs::Engine& e) {
         b.SetSize({2, 6, 2});
         // The collider is destroyed with a change still pending, so the step must not reach it
         // through that record.
         e.Destroy(&b.gameObject());
       },
       nullptr, false, 0.0f},
  };
  auto& world = cs::PhysicsWorld::Of(engine);
  // The seven cases stand at x = -30 to 30 and the ball at 40, all above the slab, so a ray that
  // misses a box still has ground to hit.
  float x = -40.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    x += 10.0f;
    cs::BoxCollider* box = Box("Box", {x, 5, 0}, glm::vec3(2.0f));
    StepFrames(30);
    c.change(*box, engine);
    engine.Step(kFrame);
    if (c.then) {
      c.then(*box, engine);
      engine.Step(kFrame);
    }
    cs::RaycastHit hit;
    ASSERT_TRUE(world.Raycast({x, 50, 0}, {0, -1, 0}, 100.0f, hit));
    // In the destroyed case the box pointer is stale; boxHit is false there, so the ground is
    // chosen and the pointer is not read.
    EXPECT_EQ(hit.collider, c.boxHit ? static_cast<cs::Collider*>(box) : ground);
    EXPECT_NEAR(hit.point.y, c.top, 1e-4f);
  }
  // A sphere's radius, the same way.
  auto* ball = engine.CreateGameObject("Ball")->AddComponent<cs::SphereCollider>();
  ball->transform().SetPosition({40, 5, 0});
  StepFrames(30);
  ball->SetRadius(2.0f);
  engine.Step(kFrame);
  cs::RaycastHit hit;
  ASSERT_TRUE(world.Raycast({40, 50, 0}, {0, -1, 0}, 100.0f, hit));
  EXPECT_EQ(hit.collider, ball);
  // The ball's top is its centre plus the new radius, 5 + 2 = 7.
  EXPECT_NEAR(hit.point.y, 7.0f, 1e-4f);
}

TEST_F(BodyTest, BodySettingsSetAfterTheBodyStartedTakeEffectAtTheNextStep) {
  cs::Rigidbody* floater = Body("Floater", {0.0f, 5.0f, 0.0f});
  floater->SetUseGravity(false);
  StepSeconds(1.0);
  EXPECT_EQ(floater->transform().position().y, 5.0f) << "weightless";
  floater->SetUseGravity(true);
  StepSeconds(0.5);
  EXPECT_LT(floater->transform().position().y, 4.0f) << "falls once given its weight";

  // This body starts 10 m to the side of the floater and without gravity, so nothing but drag can
  // change its speed.
  cs::Rigidbody* slider = Body("Slider", {10.0f, 20.0f, 0.0f});
  slider->SetUseGravity(false);
  slider->SetVelocity({5.0f, 0.0f, 0.0f});
  StepSeconds(0.5);
  EXPECT_NEAR(slider->velocity().x, 5.0f, 0.01f) << "no drag yet";
  slider->SetDrag(2.0f);
  StepSeconds(0.5);
  // Drag 2 over 0.5 s scales the speed by exp(-2 * 0.5), about 0.37, so 5 m/s falls to about 1.84.
  // The tolerance leaves room for damping applied step by step.
  EXPECT_NEAR(slider->velocity().x, 5.0f * std::exp(-1.0f), 0.1f);
}

}  // namespace
