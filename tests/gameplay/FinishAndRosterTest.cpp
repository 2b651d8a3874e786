// The simpler finish handler, the car's contact handler on its own, and the
// standalone roster component.
#include "core/PrefKeys.h"
#include "gameplay/GameController.h"
#include "gameplay/finish/Playercontroller.h"
#include "platform/engine/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "support/GameplayFixture.h"

namespace curbside {
namespace {

// Tests that hand triggers straight to the contact handlers, so no car has to be driven and only
// the collider's tag matters.
class FinishAndRosterTest : public testing::GameplayFixture {
 protected:
  // Returns a trigger whose object bears the tag as its name too. It keeps its default size and
  // place, since the tests call OnTriggerEnter themselves.
  cs::BoxCollider* Trigger(const char* tag) {
    auto* go = CreateGameObject(tag);
    go->tag = tag;
    auto* c = go->AddComponent<cs::BoxCollider>();
    c->SetTrigger(true);
    return c;
  }
};

TEST_F(FinishAndRosterTest, TheSimpleFinishStopsTheClockAndFreezesTheCarWithoutAPanel) {
  LoadGameplay();
  SkipCountdown();
  cs::GameObject* car = gm->Car();
  // Freezing means making this body kinematic, so the car needs one before the finish is touched.
  auto* body = car->AddComponent<cs::Rigidbody>();
  auto* simple = car->AddComponent<Playercontroller>();
  simple->vehicleBody = car;  // the fixture's cars are labelled "Player"
  cs::BoxCollider* finish = Trigger("FinalDestination");
  simple->OnTriggerEnter(*finish);
  EXPECT_TRUE(gm->isGameComplete);
  EXPECT_FALSE(finish->gameObject().activeSelf()) << "the finish cannot fire again";
  // Read after the finish, so any further counting would show in the comparison below.
  const float clock = gm->currentTime;
  // The freeze comes with a delay: at 1.4 s the body still moves freely, and at 1.6 s it must be
  // held.
  StepSeconds(1.4);
  EXPECT_FALSE(body->isKinematic());
  StepSeconds(0.2);
  EXPECT_TRUE(body->isKinematic());
  EXPECT_FLOAT_EQ(gm->currentTime, clock);
  StepSeconds(3.0);
  EXPECT_FALSE(ui->levelClearPanel->activeSelf());
  EXPECT_EQ(gm->starCount, 0);
  // The fallback is 1 as well, so this holds whether the key is absent or still at the first
  // level.
  EXPECT_EQ(prefs().GetInt(prefkeys::kCurrentLevel, 1), 1) << "no unlock";
}

TEST_F(FinishAndRosterTest, AHurdleAfterCompletionStopsTheCarButDoesNotFail) {
  LoadGameplay();
  SkipCountdown();
  cs::GameObject* car = gm->Car();
  auto* body = car->AddComponent<cs::Rigidbody>();
  // Completes the level through the manager, without a finish trigger; no frame passes before the
  // hurdle is touched.
  gm->StartCoroutine(gm->LevelComplete());
  body->SetVelocity({0, 0, 20});
  car->GetComponent<PlayerController>()->OnTriggerEnter(*Trigger("Hurdles"));
  EXPECT_EQ(body->velocity(), glm::vec3(0.0f));
  EXPECT_FALSE(gm->isGameOver);
  // The fallback of -1 cannot be mistaken for a stored 0, so this proves that the steering was
  // written.
  EXPECT_EQ(prefs().GetFloat(prefkeys::kSteer, -1.0f), 0.0f);
}

TEST_F(FinishAndRosterTest, ContactsReachTheManagerByLabel) {
  LoadGameplay();
  SkipCountdown();
  auto* pc = gm->Car()->GetComponent<PlayerController>();
  cs::BoxCollider* cp = Trigger("CheckPoint");
  pc->OnTriggerEnter(*cp);
  EXPECT_EQ(gm->prevCheckPoint.Get(), &cp->gameObject());
  EXPECT_FALSE(cp->gameObject().activeSelf());
  // Nearly empty, so that the refill to 100 cannot be confused with fuel that was full already.
  gm->fuelValue = 3.0f;
  pc->OnTriggerEnter(*Trigger("FuelCan"));
  EXPECT_FLOAT_EQ(gm->fuelValue, 100.0f);
  // The finish comes last because it completes the game, and the contacts before it are meant for
  // a game still running.
  pc->OnTriggerEnter(*Trigger("FinalDestination"));
  EXPECT_TRUE(gm->isGameComplete);
}

TEST_F(FinishAndRosterTest, TheRosterComponentActivatesTheStoredLevel) {
  LoadGameplay();
  auto* roster = CreateGameObject("Roster")->AddComponent<GameController>();
  // The component starts only at the Step below, so the list can still be filled here. The levels
  // begin inactive, so an active one was switched on by the roster.
  for (int i = 0; i < 3; ++i) {
    auto* l = CreateGameObject("L");
    l->SetActive(false);
    l->AddComponent<Level>();
    roster->levels.emplace_back(l);
  }
  // Without a stored choice the roster falls back to level 1. Level numbers count from 1 and the
  // list from 0, so that is entry 0.
  prefs().DeleteKey(prefkeys::kSelectedLevel);
  Step(kFrame);  // FetchLevelData runs when the component starts
  EXPECT_EQ(roster->LevelNo(), 1);
  EXPECT_TRUE(roster->levels[0]->activeSelf());
  EXPECT_EQ(roster->currentLevel.Get(), roster->levels[0]->GetComponent<Level>());
  EXPECT_EQ(GameController::Instance(engine).Get(), roster);
  prefs().SetInt(prefkeys::kSelectedVehicle, 3);
  roster->CarToEnable();
  EXPECT_EQ(roster->CarIndex(), 3);
}

}  // namespace
}  // namespace curbside
