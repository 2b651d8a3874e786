// The raycast car on a flat ground: drive, top speed, steering, brakes, the
// respawn's speed reset, replays, and the chase camera.
#include <algorithm>
#include <memory>

#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/FollowCamera.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/VehicleController.h"
#include "support/EngineFixture.h"
#include "support/TestVehicle.h"

namespace {

using curbside::testing::EngineFixture;
using curbside::testing::TestVehicle;

constexpr float kTopSpeed = 80.0f;

// A car at rest in the middle of a large flat ground (2 km across, which
// also checks that the suspension rays stay exact on big boxes).
struct Track {
  explicit Track(cs::Engine& engine) {
    auto* ground = engine.CreateGameObject("Ground");
    ground->transform().SetPosition({0.0f, -0.5f, 0.0f});
    ground->AddComponent<cs::BoxCollider>()->SetSize({2000.0f, 1.0f, 2000.0f});
    cs::VehicleTuning settings;
    settings.topSpeed = kTopSpeed;
    car = &TestVehicle::Create(engine.activeScene(), settings);
    car->transform().SetPosition({0.0f, 0.5f, 0.0f});
    vehicle = car->GetComponent<cs::VehicleController>();
  }
  cs::GameObject* car = nullptr;
  cs::VehicleController* vehicle = nullptr;
};

class VehicleTest : public EngineFixture {
 protected:
  VehicleTest() { StepSeconds(1.0); }  // settle on the springs

  // Holds the throttle until the car reaches `kmh` (or gives up).
  void SpeedUpTo(float kmh) {
    vehicle->throttle = 1.0f;
    for (int i = 0; i < 60 * 30 && vehicle->currentSpeed() < kmh; ++i) engine.Step(kFrame);
    vehicle->throttle = 0.0f;
  }
  glm::vec3 position() const { return car->transform().position(); }

  Track track{engine};
  cs::GameObject* car = track.car;
  cs::VehicleController* vehicle = track.vehicle;
};

TEST_F(VehicleTest, SettledCarRestsOnItsFourWheels) {
  // The wheel objects are placed for drawn frames only.
  engine.SetPresentHeadless(true);
  engine.Step(kFrame);
  EXPECT_NEAR(vehicle->currentSpeed(), 0.0f, 0.05f);
  for (int i = 0; i < cs::VehicleController::kWheelCount; ++i) {
    EXPECT_TRUE(vehicle->WheelGrounded(i)) << i;
    EXPECT_GT(vehicle->WheelCompression(i), 0.0f) << i;
    // The wheel object sits on its wheel: one radius above the ground.
    const glm::vec3 wheel = vehicle->wheels[static_cast<std::size_t>(i)]->transform().position();
    EXPECT_NEAR(wheel.y, vehicle->settings.wheelRadius, 1e-3f) << i;
  }
}

TEST_F(VehicleTest, ThrottleDrivesForwardUpToTopSpeedAndNoFaster) {
  const glm::vec3 start = position();
  vehicle->throttle = 1.0f;
  StepSeconds(2.0);
  EXPECT_GT(vehicle->currentSpeed(), 20.0f);
  EXPECT_GT(glm::dot(position() - start, car->transform().forward()), 5.0f);
  EXPECT_NEAR(vehicle->WheelDriveForce(cs::VehicleController::kBackLeft),
              vehicle->settings.engineForce / 2.0f, 1e-3f);

  float fastest = 0.0f;
  for (int i = 0; i < 60 * 20; ++i) {
    engine.Step(kFrame);
    fastest = std::max(fastest, vehicle->currentSpeed());
  }
  EXPECT_NEAR(vehicle->currentSpeed(), kTopSpeed, 1.0f);
  EXPECT_LT(fastest, kTopSpeed + 1.0f);
  EXPECT_NEAR(position().x, start.x, 0.05f) << "runs straight";
}

class VehicleSteerTest : public VehicleTest, public ::testing::WithParamInterface<float> {};

TEST_P(VehicleSteerTest, SteeringTurnsTowardsTheSteeredSide) {
  SpeedUpTo(30.0f);
  vehicle->throttle = 0.3f;
  vehicle->steer = GetParam();
  StepSeconds(1.5);
  // Positive steer is right (+X); the heading turns that way by a good deal.
  const glm::vec3 forward = car->transform().forward();
  EXPECT_GT(forward.x * GetParam(), std::sin(glm::radians(20.0f)));
  EXPECT_GT(vehicle->WheelSteer(cs::VehicleController::kFrontLeft) * GetParam(), 0.0f);
  EXPECT_EQ(vehicle->WheelSteer(cs::VehicleController::kBackLeft), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(LeftAndRight, VehicleSteerTest, ::testing::Values(-1.0f, 1.0f));

TEST_F(VehicleTest, BrakeStopsTheCar) {
  SpeedUpTo(60.0f);
  vehicle->brake = 1.0f;
  StepSeconds(3.0);
  EXPECT_NEAR(vehicle->currentSpeed(), 0.0f, 0.5f);
  const glm::vec3 stopped = position();
  StepSeconds(1.0);
  EXPECT_NEAR(glm::length(position() - stopped), 0.0f, 0.01f);
}

TEST_F(VehicleTest, SettingCurrentSpeedToZeroStopsTheDrive) {
  SpeedUpTo(50.0f);
  vehicle->throttle = 1.0f;
  vehicle->SetCurrentSpeed(0.0f);
  EXPECT_EQ(vehicle->currentSpeed(), 0.0f);
  EXPECT_EQ(vehicle->throttle, 0.0f);

  engine.Step(kFrame);
  const float afterReset = vehicle->currentSpeed();
  for (int i = 0; i < cs::VehicleController::kWheelCount; ++i)
    EXPECT_EQ(vehicle->WheelDriveForce(i), 0.0f) << i;
  StepSeconds(1.0);
  EXPECT_LT(vehicle->currentSpeed(), afterReset) << "coasts, no longer driven";
  EXPECT_GT(afterReset, 40.0f) << "the body's speed itself is left alone";
}

TEST(VehicleReplayTest, SameStepsGiveTheSameDrive) {
  auto drive = [] {
    cs::Engine engine{
        cs::EngineConfig{.headless = true, .seed = 7, .webBase = curbside::testing::kNoWebOrigin}};
    Track track(engine);
    for (int i = 0; i < 240; ++i) {
      track.vehicle->throttle = i < 180 ? 1.0f : -1.0f;
      track.vehicle->steer = i > 60 ? 0.5f : 0.0f;
      engine.Step(1.0 / 60.0);
    }
    return std::make_pair(track.car->transform().position(), track.car->transform().rotation());
  };
  const auto first = drive();
  const auto second = drive();
  EXPECT_EQ(first.first, second.first);
  EXPECT_EQ(first.second, second.second);
}

// The ground the renderer lays the car's blob and shadow on comes from the
// wheels' own rays: the point below the car's origin on the ground they
// touch, flat or tilted, and none once the car is off the ground.
TEST(VehicleGroundTest, TheGroundUnderTheWheelsIsBelowTheOriginAndNoneInTheAir) {
  for (const float tilt : {0.0f, 8.0f}) {
    cs::Engine engine{
        cs::EngineConfig{.headless = true, .seed = 42, .webBase = curbside::testing::kNoWebOrigin}};
    auto* ground = engine.CreateGameObject("Ground");
    ground->transform().SetPosition({0.0f, -0.5f, 0.0f});
    ground->transform().SetEulerAngles({tilt, 0.0f, 0.0f});
    ground->AddComponent<cs::BoxCollider>()->SetSize({200.0f, 1.0f, 200.0f});
    cs::GameObject& car = TestVehicle::Create(engine.activeScene());
    const glm::vec3 up = ground->transform().up();
    car.transform().SetPositionAndRotation(up * 0.5f, ground->transform().rotation());
    auto* vehicle = car.GetComponent<cs::VehicleController>();
    vehicle->handbrake = true;  // holds it on the slope
    for (int i = 0; i < 60; ++i) engine.Step(1.0 / 60.0);

    glm::vec3 point, normal;
    ASSERT_TRUE(vehicle->GroundUnder(point, normal)) << tilt;
    const glm::vec3 origin = car.transform().position();
    EXPECT_NEAR(point.x, origin.x, 1e-3f) << tilt;
    EXPECT_NEAR(point.z, origin.z, 1e-3f) << tilt;
    EXPECT_LT(point.y, origin.y) << tilt;
    // On the ground's top face, across its normal.
    const glm::vec3 top = ground->transform().position() + up * 0.5f;
    EXPECT_NEAR(glm::dot(point - top, up), 0.0f, 2e-3f) << tilt;
    EXPECT_NEAR(glm::dot(normal, up), 1.0f, 1e-4f) << tilt;

    car.transform().SetPosition(origin + glm::vec3(0.0f, 30.0f, 0.0f));
    engine.Step(1.0 / 60.0);
    EXPECT_FALSE(vehicle->GroundUnder(point, normal)) << tilt << ": in the air";
  }
}

TEST_F(VehicleTest, FollowCameraChasesFromBehindAndAboveAndLooksAtTheCar) {
  engine.SetPresentHeadless(true);  // as where frames are drawn
  auto* camera = engine.CreateGameObject("Camera")->AddComponent<cs::FollowCamera>();
  camera->SetTarget(car);
  engine.Step(kFrame);
  const glm::vec3 behind =
      position() - car->transform().forward() * camera->distance + glm::vec3(0, camera->height, 0);
  EXPECT_NEAR(glm::length(camera->transform().position() - behind), 0.0f, 1e-3f) << "starts there";
  const glm::vec3 look = glm::normalize(camera->LookAtPoint() - camera->transform().position());
  EXPECT_NEAR(glm::dot(camera->transform().forward(), look), 1.0f, 1e-4f);

  // The car turns about; the camera swings round smoothly, not at once.
  car->transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
  engine.Step(kFrame);
  const float gap = glm::length(camera->transform().position() - camera->WantedPosition());
  EXPECT_GT(gap, 1.0f);
  StepSeconds(2.0);
  EXPECT_NEAR(glm::length(camera->transform().position() - camera->WantedPosition()), 0.0f, 0.01f);
}

}  // namespace
