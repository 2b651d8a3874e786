// How the player's car answers the arrow keys: the heading change of a
// short tap and of a long tap on the right arrow, and of one second of
// holding it, at 20, 40 and 60 km/h, with the steady turn rate of a long
// hold. Not a timing: each case runs once and reports its figures as
// counters (degrees; degrees a second). The selected car of a fresh store
// on open ground: level 1 is loaded as a player would start it, then its
// course is switched off so nothing but the world's ground is under the
// car, and a cruise control on the up arrow holds the speed throughout.
//
//   ./build/ci/bench/bench_handling
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "GameBench.h"
#include "gameplay/GameManager.h"
#include "gameplay/Level.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/physics/VehicleController.h"
#include "platform/storage/PrefStore.h"
#include "scenes/GamePlayScene.h"
#include "scenes/RunOptions.h"
#include "scenes/SceneRegistry.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
using Key = cs::Input::Key;

struct OpenGround {
  std::unique_ptr<cs::PrefStore> store = cs::PrefStore::OpenInMemory();
  cs::Engine engine{curbside::bench::GameEngineConfig()};
  cs::Input& input;
  curbside::GameManager* gm = nullptr;
  cs::GameObject* car = nullptr;
  cs::VehicleController* vehicle = nullptr;
  float cruise = 0.0f;  // km/h the up arrow holds

  OpenGround() : input(cs::Input::Ensure(engine)) {
    curbside::bench::ReadyGameEngine(engine, *store);
    store->SetInt("SelectedLevel", 1);
    store->SetInt("CarRecommended", 1);
    curbside::RunOptions::Of(engine).autoplay = curbside::RunOptions::Autoplay::Off;
    curbside::SceneRegistry::RegisterAll(engine);
    engine.sceneManager().LoadScene(curbside::GamePlayScene::kName);
    engine.Step(kFrame);
    gm = curbside::GameManager::instance(engine).Get();
    for (int i = 0; i < 600 && gm && !gm->isGameStarted; ++i) engine.Step(kFrame);
    car = gm ? gm->Car() : nullptr;
    vehicle = car ? car->GetComponent<cs::VehicleController>() : nullptr;
    if (gm && gm->currlevel) gm->currlevel->gameObject().SetActive(false);
    gm->currentTime = 1.0e6f;  // no time-out while measuring
  }
  bool ready() const { return vehicle != nullptr; }

  // Heading in degrees about +Y, growing to the right, unwrapped by the caller.
  float Heading() const {
    const glm::vec3 f = car->transform().forward();
    return glm::degrees(std::atan2(f.x, f.z));
  }
  void Frame() {
    input.SetKey(Key::Up, vehicle->currentSpeed() < cruise);
    gm->fuelValue = 1.0e6f;
    engine.Step(kFrame);
  }
  void Frames(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) Frame();
  }
  void ReachSpeed(float kmh) {
    cruise = kmh;
    for (int i = 0; i < 60 * 20 && vehicle->currentSpeed() < kmh - 0.5f; ++i) Frame();
    Frames(1.5);
  }
};

float Unwrapped(float degrees) {
  while (degrees > 180.0f) degrees -= 360.0f;
  while (degrees < -180.0f) degrees += 360.0f;
  return degrees;
}

// Heading change from pressing the right arrow for `hold` seconds until the
// car has settled 1.5 s after the release, and the change during the hold.
struct Turn {
  float total = 0.0f;
  float duringHold = 0.0f;
  float endRate = 0.0f;  // deg/s over the hold's last quarter second (or all of it)
};

Turn RightArrow(float kmh, double hold) {
  OpenGround g;
  if (!g.ready()) return {};
  g.ReachSpeed(kmh);
  Turn t;
  const float start = g.Heading();
  g.input.SetKey(Key::Right, true);
  const double last = std::min(hold, 0.25);  // seconds the end rate is taken over
  g.Frames(hold - last);
  const float late = g.Heading();
  g.Frames(last);
  t.endRate = Unwrapped(g.Heading() - late) / static_cast<float>(last);
  t.duringHold = Unwrapped(g.Heading() - start);
  g.input.SetKey(Key::Right, false);
  g.Frames(1.5);
  t.total = Unwrapped(g.Heading() - start);
  return t;
}

void BM_ArrowKeyTurn(benchmark::State& state) {
  const auto kmh = static_cast<float>(state.range(0));
  Turn shortTap, longTap, hold, steady;
  for (auto _ : state) {
    shortTap = RightArrow(kmh, 0.1);
    longTap = RightArrow(kmh, 0.3);
    hold = RightArrow(kmh, 1.0);
    steady = RightArrow(kmh, 3.0);
  }
  state.counters["tap_0.1s_deg"] = shortTap.total;
  state.counters["tap_0.3s_deg"] = longTap.total;
  state.counters["hold_1s_deg"] = hold.duringHold;
  state.counters["steady_deg_per_s"] = steady.endRate;
}
BENCHMARK(BM_ArrowKeyTurn)->Arg(20)->Arg(40)->Arg(60)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
