// Trigger reports: which components hear enter, stay and exit, how often,
// and what switching colliders off or destroying them does to the reports.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/EngineFixture.h"
#include "support/TestVehicle.h"

namespace {

using curbside::testing::EngineFixture;
using curbside::testing::TestVehicle;
using Log = std::vector<std::string>;

// Writes "receiver kind other" for every report its object hears.
class Recorder : public cs::Component {
 public:
  Log* log = nullptr;
  void OnTriggerEnter(cs::Collider& other) override { Note("enter", other); }
  void OnTriggerStay(cs::Collider& other) override { Note("stay", other); }
  void OnTriggerExit(cs::Collider& other) override { Note("exit", other); }

 private:
  void Note(const char* kind, cs::Collider& other) {
    log->push_back(gameObject().name + " " + kind + " " + other.gameObject().name);
  }
};

// A checkpoint's habit: the first touch of the vehicle's body switches it
// off.
class SwitchOffOnVehicle : public cs::Component {
 public:
  bool destroy = false;
  void OnTriggerEnter(cs::Collider& other) override {
    if (!other.CompareTag(TestVehicle::kTag)) return;
    if (destroy)
      engine().Destroy(&gameObject());
    else
      gameObject().SetActive(false);
  }
};

const auto& kWheels = TestVehicle::kWheelNames;

// The reports of a car (body and four wheels) fully inside the bay, once.
Log CarInBay(const std::string& kind) {
  Log out;
  out.push_back("Bay " + kind + " Car");
  for (const char* wheel : kWheels) out.push_back("Bay " + kind + " " + wheel);
  for (int i = 0; i < 5; ++i) out.push_back("Car " + kind + " Bay");
  for (const char* wheel : kWheels) out.push_back(std::string(wheel) + " " + kind + " Bay");
  return out;
}

Log Sorted(Log log) {
  std::sort(log.begin(), log.end());
  return log;
}

Log Times(const Log& once, int n) {
  Log out;
  for (int i = 0; i < n; ++i) out.insert(out.end(), once.begin(), once.end());
  return out;
}

class TriggerTest : public EngineFixture {
 protected:
  TriggerTest() {
    auto* ground = CreateGameObject("Ground");
    ground->transform().SetPosition({0.0f, -0.5f, 0.0f});
    ground->AddComponent<cs::BoxCollider>()->SetSize({200.0f, 1.0f, 200.0f});

    bay = CreateGameObject("Bay");
    bay->transform().SetPosition({0.0f, 1.0f, 0.0f});
    auto* volume = bay->AddComponent<cs::BoxCollider>();
    volume->SetSize({4.0f, 2.0f, 7.0f});
    volume->SetTrigger(true);
    bay->AddComponent<Recorder>()->log = &log;

    car = &TestVehicle::Create(activeScene(), cs::VehicleTuning{}, "Car");
    car->transform().SetPosition({0.0f, 0.4f, 0.0f});
    car->AddComponent<Recorder>()->log = &log;
    for (const char* wheel : kWheels)
      car->transform().Find(wheel)->gameObject().AddComponent<Recorder>()->log = &log;
  }

  Log Frame(double dt = kFrame) {
    log.clear();
    Step(dt);
    return Sorted(log);
  }

  Log log;
  cs::GameObject* bay = nullptr;
  cs::GameObject* car = nullptr;
};

TEST_F(TriggerTest, EveryColliderInsideReportsOncePerStepToTriggerPartAndCarRoot) {
  EXPECT_EQ(Frame(), Sorted(CarInBay("enter")));
  EXPECT_EQ(Frame(), Sorted(CarInBay("stay")));
  // A long frame runs two physics steps: two stays from each collider.
  EXPECT_EQ(Frame(2.0 * kFrame), Sorted(Times(CarInBay("stay"), 2)));

  auto& world = cs::PhysicsWorld::Of(engine);
  EXPECT_EQ(world.overlapCount(), 5);
  car->transform().SetPosition({50.0f, 0.4f, 0.0f});
  EXPECT_EQ(Frame(), Sorted(CarInBay("exit")));
  EXPECT_EQ(Frame(), Log{});
  EXPECT_EQ(world.overlapCount(), 0);
}

TEST_F(TriggerTest, NothingMovesOrReportsAtTimeScaleZero) {
  time().SetTimeScale(0.0f);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Frame(), Log{});
  EXPECT_EQ(cs::PhysicsWorld::Of(engine).stepCount(), 0);
  EXPECT_EQ(car->transform().position(), glm::vec3(0.0f, 0.4f, 0.0f));

  time().SetTimeScale(1.0f);
  EXPECT_EQ(Frame(), Sorted(CarInBay("enter")));
  EXPECT_LT(car->transform().position().y, 0.4f);
}

bool Heard(const Log& log, const std::string& report) {
  return std::find(log.begin(), log.end(), report) != log.end();
}

// The broadphase keeps slack round moving parts and skips its pass when no
// bounds changed; reports must still follow the exact shapes, frame by
// frame, however the car or the trigger moves.
TEST_F(TriggerTest, ReportsFollowTheExactShapesWhereverThingsMove) {
  car->GetComponent<cs::Rigidbody>()->SetKinematic(true);
  const float reach = 2.0f + cs::VehicleTuning{}.bodySize.x * 0.5f;  // bay half width + car's
  auto bodyInside = [&] {
    const float dx = car->transform().position().x - bay->transform().position().x;
    return std::abs(dx) <= reach;
  };
  auto check = [&](const char* what, int frame) {
    const Log reports = Frame();
    const bool heard = Heard(reports, "Bay enter Car") || Heard(reports, "Bay stay Car");
    EXPECT_EQ(heard, bodyInside()) << what << ", frame " << frame;
  };
  // The car slides out of the bay and back by small moves (0.37 m a frame,
  // never landing on the edge) and by jumps.
  for (int i = 0; i < 40; ++i) {
    car->transform().SetPosition({-6.0f + 0.37f * static_cast<float>(i), 0.4f, 0.0f});
    check("car sliding", i);
  }
  for (float x : {30.0f, 0.5f, -0.5f, 12.0f, 1.0f}) {
    car->transform().SetPosition({x, 0.4f, 0.0f});
    check("car jumping", static_cast<int>(x));
  }
  // The trigger moves through its parent, then by its centre.
  auto* holder = CreateGameObject("Holder");
  bay->transform().SetParent(&holder->transform());
  car->transform().SetPosition({0.0f, 0.4f, 0.0f});
  for (int i = 0; i < 30; ++i) {
    holder->transform().SetPosition({0.37f * static_cast<float>(i), 0.0f, 0.0f});
    check("bay moved by its parent", i);
  }
  holder->transform().SetPosition({0.0f, 0.0f, 0.0f});
  check("bay back", 0);
  auto* volume = bay->GetComponent<cs::BoxCollider>();
  volume->SetCenter({20.0f, 0.0f, 0.0f});
  const Log away = Frame();
  EXPECT_FALSE(Heard(away, "Bay stay Car")) << "the centre moved the volume away";
  EXPECT_TRUE(Heard(away, "Bay exit Car"));
  volume->SetCenter({0.0f, 0.0f, 0.0f});
  EXPECT_TRUE(Heard(Frame(), "Bay enter Car")) << "and back";
}

struct LeaveCase {
  const char* name;
  std::function<void(cs::GameObject& bay, cs::GameObject& car, cs::Engine&)> act;
  Log exits;         // the next frame's exits
  std::string gone;  // a name that no later report mentions
};

class TriggerLeaveTest : public TriggerTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(TriggerLeaveTest, SwitchingOffInsideDeliversExitsThenNothingStale) {
  Frame();
  Frame();
  const LeaveCase& c = GetParam();
  c.act(*bay, *car, engine);

  Log next = Frame();
  Log exits;
  std::copy_if(next.begin(), next.end(), std::back_inserter(exits),
               [](const std::string& r) { return r.find(" exit ") != std::string::npos; });
  EXPECT_EQ(exits, Sorted(c.exits));
  for (int i = 0; i < 3; ++i)
    for (const std::string& report : Frame())
      EXPECT_EQ(report.find(c.gone), std::string::npos) << report;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TriggerLeaveTest,
    ::testing::Values(
        LeaveCase{"BayDeactivated",
                  [](cs::GameObject& bay, cs::GameObject&, cs::Engine&) { bay.SetActive(false); },
                  {"Car exit Bay", "Car exit Bay", "Car exit Bay", "Car exit Bay", "Car exit Bay",
                   "FrontLeft exit Bay", "FrontRight exit Bay", "BackLeft exit Bay",
                   "BackRight exit Bay"},
                  "Bay"},
        LeaveCase{"CarDestroyed",
                  [](cs::GameObject&, cs::GameObject& car, cs::Engine& e) { e.Destroy(&car); },
                  {"Bay exit Car", "Bay exit FrontLeft", "Bay exit FrontRight", "Bay exit BackLeft",
                   "Bay exit BackRight"},
                  "Car"},
        LeaveCase{"OneWheelColliderDisabled",
                  [](cs::GameObject&, cs::GameObject& car, cs::Engine&) {
                    car.transform()
                        .Find("FrontLeft")
                        ->gameObject()
                        .GetComponent<cs::SphereCollider>()
                        ->SetEnabled(false);
                  },
                  {"Bay exit FrontLeft", "FrontLeft exit Bay", "Car exit Bay"},
                  "FrontLeft"}),
    [](const auto& param) { return std::string(param.param.name); });

class SelfSwitchingTriggerTest : public TriggerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SelfSwitchingTriggerTest, HandlerThatSwitchesItsTriggerOffEndsThatTriggersReports) {
  // The car's five colliders enter together; the body's report comes first
  // and switches the checkpoint off, so the wheels' enters of the same step
  // are stale and never delivered. The one delivered enter gets its exit.
  bay->AddComponent<SwitchOffOnVehicle>()->destroy = GetParam();
  EXPECT_EQ(Frame(), Sorted({"Bay enter Car", "Car enter Bay", "Car exit Bay"}));
  EXPECT_EQ(Frame(), Log{});
  EXPECT_EQ(cs::PhysicsWorld::Of(engine).overlapCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(DeactivateOrDestroy, SelfSwitchingTriggerTest, ::testing::Bool());

}  // namespace
