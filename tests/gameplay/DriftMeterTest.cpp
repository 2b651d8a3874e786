// The drift bonus's measure on the shipped level 1, headless: driving
// straight times no drift; a car sliding sideways at speed does, and the
// bonus grows with it up to its cap.
#include <memory>

#include <gtest/gtest.h>

#include "gameplay/DriftMeter.h"
#include "gameplay/GameManager.h"
#include "platform/engine/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PrefStore.h"
#include "scenes/GamePlayScene.h"
#include "scenes/RunOptions.h"
#include "scenes/SceneRegistry.h"
#include "support/EngineFixture.h"

namespace curbside {
namespace {

using Key = cs::Input::Key;

class DriftMeterTest : public testing::EngineFixture {
 protected:
  DriftMeterTest() : store_(cs::PrefStore::OpenInMemory()), input(cs::Input::Ensure(engine)) {
    prefs().Install(store_.get());
    prefs().SetInt("CarRecommended", 1);
    prefs().SetInt("SelectedLevel", 1);
    RunOptions::Of(engine).autoplay = RunOptions::Autoplay::Off;
    SceneRegistry::RegisterAll(engine);
    sceneManager().LoadScene(GamePlayScene::kName);
    Step(kFrame);
    gm = GameManager::instance(engine).Get();
    for (int i = 0; i < 600 && gm && !gm->isGameStarted; ++i) Step(kFrame);
    meter = FindObjectOfType<DriftMeter>();
  }
  ~DriftMeterTest() override { prefs().Install(nullptr); }

  std::unique_ptr<cs::PrefStore> store_;
  cs::Input& input;
  GameManager* gm = nullptr;
  DriftMeter* meter = nullptr;
};

TEST_F(DriftMeterTest, DrivingStraightIsNoDriftAndPaysNoBonus) {
  ASSERT_NE(meter, nullptr);
  ASSERT_TRUE(gm->isGameStarted);
  input.SetKey(Key::Up, true);
  StepSeconds(5.0);
  EXPECT_GT(gm->Car()->GetComponent<cs::Rigidbody>()->velocity().z, 10.0f);
  EXPECT_EQ(meter->driftSeconds(), 0.0f);
  EXPECT_EQ(meter->Bonus(), 0);
}

TEST_F(DriftMeterTest, SlidingSidewaysAtSpeedIsTimedAndPaysUpToTheCap) {
  ASSERT_NE(meter, nullptr);
  auto* body = gm->Car()->GetComponent<cs::Rigidbody>();
  // Facing +Z, travelling half sideways: well past the slip angle.
  for (int i = 0; i < 60; ++i) {
    body->SetVelocity({10.0f, 0.0f, 10.0f});
    Step(kFrame);
  }
  EXPECT_NEAR(meter->driftSeconds(), 1.0f, 0.1f);
  EXPECT_NEAR(meter->Bonus(), meter->pointsPerSecond, 10);
  for (int i = 0; i < 60 * 5; ++i) {
    body->SetVelocity({10.0f, 0.0f, 10.0f});
    Step(kFrame);
  }
  EXPECT_EQ(meter->Bonus(), meter->maximumBonus);
}

}  // namespace
}  // namespace curbside
