// The car's engine hum: a looping source whose pitch follows the speed, that
// the sound setting switches off and that holds still while the game pauses,
// started once and never restarted by the frames that follow.
#include <memory>

#include "audio/CarEngineSound.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/VehicleController.h"
#include "scenes/CarBuilder.h"
#include "support/EngineFixture.h"

namespace {

// Sets a built car on a wide ground, gives its engine sound a silent looping clip and drives it
// through the throttle. The throttle changes the vehicle's speed, the sound component turns that
// speed into the pitch of the hum, and the tests read the source or the recording backend. The
// audio system is installed before the source is made, and nothing is stepped in the constructor,
// so clip and source are in place by the first frame.
class CarEngineSoundTest : public curbside::testing::EngineFixture {
 protected:
  CarEngineSoundTest() {
    cs::AudioSystem::Install(engine);
    auto* ground = CreateGameObject("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<cs::BoxCollider>()->SetSize({400, 1, 400});
    cs::GameObject& car = curbside::CarBuilder::Create(activeScene(), cs::VehicleTuning{});
    car.transform().SetPosition({0, 0.6f, 0});
    vehicle = car.GetComponent<cs::VehicleController>();
    hum = CreateGameObject("Hum", &car.transform())->AddComponent<cs::AudioSource>();
    // 1000 samples at 1000 a second make one second of silence, so the 10-second drive goes round
    // the loop many times.
    hum->clip =
        std::make_shared<cs::AudioClip>("engine", std::vector<std::int16_t>(1000, 0), 1, 1000);
    sound = car.GetComponent<curbside::CarEngineSound>();
    sound->source = hum;
  }
  cs::VehicleController* vehicle = nullptr;
  curbside::CarEngineSound* sound = nullptr;
  cs::AudioSource* hum = nullptr;
};

TEST_F(CarEngineSoundTest, PitchRisesWithTheSpeed) {
  // Half a second without throttle, so that the pitch read below belongs to a car at rest.
  StepFrames(30);
  ASSERT_TRUE(hum->isPlaying());
  EXPECT_TRUE(hum->loop);
  const float idle = hum->pitch;
  EXPECT_NEAR(idle, sound->idlePitch, 0.05f);
  for (int i = 0; i < 240; ++i) {
    vehicle->throttle = 1.0f;
    Step(kFrame);
  }
  EXPECT_GT(vehicle->currentSpeed(), 20.0f);
  EXPECT_GT(hum->pitch, idle + 0.2f);
  EXPECT_LE(hum->pitch, sound->fullPitch);
}

TEST_F(CarEngineSoundTest, TheHumStartsOnceAndLoopsOnThroughTheDrive) {
  // A cast to a reference throws when the type does not match, so any other backend fails the test
  // here.
  auto& recorder =
      dynamic_cast<cs::NullAudioBackend&>(engine.GetSubsystem<cs::AudioSystem>()->backend());
  for (int i = 0; i < 600; ++i) {
    // Five seconds at full throttle and five without it, so the speed changes a lot while the same
    // voice must carry on.
    vehicle->throttle = i < 300 ? 1.0f : 0.0f;
    Step(kFrame);
  }
  EXPECT_TRUE(hum->isPlaying());
  EXPECT_EQ(recorder.Count(cs::NullAudioBackend::RecordKind::Play, "engine"), 1u);
  EXPECT_EQ(recorder.Count(cs::NullAudioBackend::RecordKind::Stop, "engine"), 0u);
}

TEST_F(CarEngineSoundTest, TheSoundSettingSilencesItAndThePauseHoldsIt) {
  StepFrames(2);
  ASSERT_TRUE(hum->isPlaying());
  time().SetTimeScale(0.0f);
  Step(kFrame);
  // The pause must hold the voice, not stop it, so that the next step can resume it.
  EXPECT_TRUE(hum->isPaused());
  time().SetTimeScale(1.0f);
  Step(kFrame);
  EXPECT_TRUE(hum->isPlaying());
  // The setting is a plain field, so the source only reacts to it during the next step.
  sound->soundOn = false;
  Step(kFrame);
  EXPECT_FALSE(hum->isPlaying());
  StepFrames(10);
  EXPECT_FALSE(hum->isPlaying()) << "stays off while the setting is off";
}

}  // namespace
