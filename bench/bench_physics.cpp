// What physics costs per frame: a car circling on a flat ground among 50
// static boxes and through 20 trigger volumes, measured as a whole engine
// frame, as the physics step alone (Transform sync, Bullet, trigger reports)
// and as Bullet's own step of the same world, to show the engine's overhead.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/VehicleController.h"
#include "scenes/CarBuilder.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kStaticBoxes = 50;
constexpr int kTriggers = 20;
constexpr float kCircle = 22.0f;  // metres: roughly the radius the car turns on

// Counts the reports a trigger hears, so delivery is part of the cost.
class ReportCounter : public cs::Component {
 public:
  long* count = nullptr;
  void OnTriggerEnter(cs::Collider&) override { ++*count; }
  void OnTriggerStay(cs::Collider&) override { ++*count; }
  void OnTriggerExit(cs::Collider&) override { ++*count; }
};

struct Course {
  Course() {
    engine.logTail().SetEcho(false);
    auto* ground = engine.CreateGameObject("Ground");
    ground->transform().SetPosition({0.0f, -0.5f, 0.0f});
    ground->AddComponent<cs::BoxCollider>()->SetSize({400.0f, 1.0f, 400.0f});
    for (int i = 0; i < kStaticBoxes; ++i) {
      const float a = static_cast<float>(i) * 0.7f;
      const float r = 40.0f + static_cast<float>(i % 5) * 8.0f;
      auto* wall = engine.CreateGameObject("Wall");
      wall->transform().SetPosition({r * std::cos(a), 1.0f, r * std::sin(a)});
      wall->transform().SetEulerAngles({0.0f, static_cast<float>(i) * 37.0f, 0.0f});
      wall->AddComponent<cs::BoxCollider>()->SetSize({4.0f, 2.0f, 0.5f});
    }
    for (int i = 0; i < kTriggers; ++i) {
      const float a = static_cast<float>(i) * 6.2831853f / kTriggers;
      auto* gate = engine.CreateGameObject("CheckPoint");
      gate->tag = "CheckPoint";
      gate->transform().SetPosition({kCircle * std::cos(a), 1.0f, kCircle * std::sin(a)});
      auto* volume = gate->AddComponent<cs::BoxCollider>();
      volume->SetSize({6.0f, 2.0f, 6.0f});
      volume->SetTrigger(true);
      gate->AddComponent<ReportCounter>()->count = &reports;
    }
    cs::VehicleTuning settings;
    settings.topSpeed = 60.0f;
    car = &curbside::CarBuilder::Create(engine.activeScene(), settings);
    car->transform().SetPosition({kCircle, 0.4f, 0.0f});
    vehicle = car->GetComponent<cs::VehicleController>();
    vehicle->throttle = 1.0f;
    vehicle->steer = -0.25f;
    // Up to speed and round the circle once before measuring.
    for (int i = 0; i < 600; ++i) engine.Step(kFrame);
    world = &cs::PhysicsWorld::Of(engine);
  }

  cs::Engine engine{cs::EngineConfig{.headless = true, .seed = 1, .webBase = "http://127.0.0.1:9"}};
  cs::GameObject* car = nullptr;
  cs::VehicleController* vehicle = nullptr;
  cs::PhysicsWorld* world = nullptr;
  long reports = 0;
};

void Report(benchmark::State& state, const Course& course, long reportsBefore) {
  state.counters["bodies"] = course.world->bodyCount();
  state.counters["colliders"] = course.world->colliderCount();
  state.counters["triggers"] = course.world->triggerCount();
  state.counters["reports/frame"] =
      benchmark::Counter(static_cast<double>(course.reports - reportsBefore) /
                         static_cast<double>(state.iterations()));
}

void BM_EngineFrame(benchmark::State& state) {
  Course course;
  const long before = course.reports;
  for (auto _ : state) course.engine.Step(kFrame);
  Report(state, course, before);
}
BENCHMARK(BM_EngineFrame);

void BM_PhysicsStep(benchmark::State& state) {
  Course course;
  const long before = course.reports;
  for (auto _ : state) {
    course.vehicle->FixedUpdate();  // the driver's inputs, as the frame would
    course.world->FixedStep(course.engine, static_cast<float>(kFrame));
  }
  Report(state, course, before);
}
BENCHMARK(BM_PhysicsStep);

void BM_BulletStepAlone(benchmark::State& state) {
  Course course;
  for (auto _ : state) course.world->StepSimulationOnly(static_cast<float>(kFrame));
  Report(state, course, course.reports);
}
BENCHMARK(BM_BulletStepAlone);

}  // namespace
