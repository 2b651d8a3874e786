// The game's car as its builder makes it: the wheels it names and hands to
// the controller in the controller's wheel order, and the engine hum beside
// the controller.
#include <cstddef>
#include <string>

#include "audio/CarEngineSound.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/VehicleController.h"
#include "scenes/CarBuilder.h"
#include "support/EngineFixture.h"

namespace curbside {
namespace {

class CarBuilderTest : public testing::EngineFixture {};

TEST_F(CarBuilderTest, TheWheelsAreNamedTaggedSensorsHandedToTheControllerInWheelOrder) {
  cs::VehicleTuning settings;
  settings.wheelRadius = 0.42f;
  cs::GameObject& car = CarBuilder::Create(activeScene(), settings, "Car");
  EXPECT_TRUE(car.CompareTag(CarBuilder::kBodyTag));
  auto* vehicle = car.GetComponent<cs::VehicleController>();
  ASSERT_NE(vehicle, nullptr);
  for (int i = 0; i < cs::VehicleController::kWheelCount; ++i) {
    const auto w = static_cast<std::size_t>(i);
    SCOPED_TRACE(CarBuilder::kWheelNames[w]);
    cs::GameObject* wheel = vehicle->wheels[w].Get();
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->name, CarBuilder::kWheelNames[w]);
    EXPECT_TRUE(wheel->CompareTag(CarBuilder::kWheelNames[w]));
    EXPECT_EQ(wheel->transform().parent(), &car.transform());
    EXPECT_EQ(wheel->transform().localPosition(), vehicle->WheelRestPosition(i));
    auto* sphere = wheel->GetComponent<cs::SphereCollider>();
    ASSERT_NE(sphere, nullptr);
    EXPECT_TRUE(sphere->sensorOnly());
    EXPECT_FALSE(sphere->isTrigger());
    EXPECT_EQ(sphere->radius(), 0.42f);
  }
  // The front wheels sit ahead of the back ones and the left ones on -X.
  EXPECT_GT(vehicle->WheelRestPosition(cs::VehicleController::kFrontLeft).z,
            vehicle->WheelRestPosition(cs::VehicleController::kBackLeft).z);
  EXPECT_LT(vehicle->WheelRestPosition(cs::VehicleController::kFrontLeft).x, 0.0f);
  EXPECT_EQ(car.GetComponent<cs::Rigidbody>()->mass(), settings.mass);
  EXPECT_EQ(car.GetComponent<cs::BoxCollider>()->size(), settings.bodySize);
}

TEST_F(CarBuilderTest, TheEngineHumComesRightAfterTheControllerAndWaitsForItsSource) {
  cs::GameObject& car = CarBuilder::Create(activeScene(), cs::VehicleTuning{});
  auto* vehicle = car.GetComponent<cs::VehicleController>();
  auto* hum = car.GetComponent<CarEngineSound>();
  ASSERT_NE(hum, nullptr);
  // The frame passes components in creation order: the hum is updated where
  // the controller is.
  EXPECT_EQ(hum->serial(), vehicle->serial() + 1);
  EXPECT_EQ(hum->source.Get(), nullptr);
  StepFrames(5);  // and does nothing without one
}

}  // namespace
}  // namespace curbside
