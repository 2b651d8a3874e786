// The endless track in a small physics scene built in code: the game
// manager's pool, its draws and placements, boss sections and their clock,
// and the pieces' triggers met by a real car (curbside::CarBuilder).
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gameplay/BossModeProperties.h"
#include "gameplay/GameManager.h"
#include "gameplay/PlayerController.h"
#include "gameplay/SpawnNextTrackEvent.h"
#include "hud/UIManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/LogTail.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PrefStore.h"
#include "platform/ui/Text.h"
#include "scenes/CarBuilder.h"
#include "support/EngineFixture.h"

namespace curbside {
namespace {

using Boss = GameManager::BossMode;

// A 50 m piece: road, its checkpoint 10 m in, the next trigger 40 m in and
// the exit at its end. A boss piece carries its section's budget.
cs::Prefab Piece(const std::string& name, bool boss = false, float budget = 10.0f,
                 Boss mode = Boss::Bridges) {
  // The lambda copies its arguments and runs again for each Instantiate, so one prefab yields any
  // number of separate pieces. Children are placed relative to the root, so moving the root to an
  // exit carries the road and both triggers with it.
  return cs::Prefab{name, [=](cs::GameObject& root) {
                      cs::Scene& s = root.scene();
                      auto* road = s.CreateGameObject("Road", &root.transform());
                      // The box is centred on its object: half its height below zero puts the
                      // road's top at y 0, and 25 m forward makes it cover z 0 to 50, flush with
                      // the exit.
                      road->transform().SetLocalPosition({0.0f, -0.25f, 25.0f});
                      road->AddComponent<cs::BoxCollider>()->SetSize({10.0f, 0.5f, 50.0f});
                      auto* cp = s.CreateGameObject("CheckPoint", &root.transform());
                      cp->tag = "CheckPoint";
                      cp->transform().SetLocalPosition({0.0f, 1.5f, 10.0f});
                      auto* cpVolume = cp->AddComponent<cs::BoxCollider>();
                      cpVolume->SetSize({11.0f, 3.0f, 2.0f});
                      cpVolume->SetTrigger(true);
                      auto* exit = s.CreateGameObject("Exit", &root.transform());
                      exit->transform().SetLocalPosition({0.0f, 0.0f, 50.0f});
                      auto* next = s.CreateGameObject("NextTrigger", &root.transform());
                      next->transform().SetLocalPosition({0.0f, 2.0f, 40.0f});
                      auto* volume = next->AddComponent<cs::BoxCollider>();
                      volume->SetSize({12.0f, 4.0f, 2.0f});
                      volume->SetTrigger(true);
                      // The trigger needs both links set: nextPoint is where the following piece
                      // goes, and checkPoint is the piece's own checkpoint, which the manager
                      // measures its distance to.
                      auto* spawn = next->AddComponent<SpawnNextTrackEvent>();
                      spawn->nextPoint = exit;
                      spawn->checkPoint = cp;
                      if (boss) {
                        auto* b = root.AddComponent<BossModeProperties>();
                        b->mode = mode;
                        // A budget of 10 is not written, so such a piece runs on the component's
                        // own default, and the tests that expect 10 s check that default too.
                        if (budget != 10.0f) b->timeToCross = budget;
                      }
                    }};
}

// Counts deliveries of the manager's notification.
int g_notifications = 0;
// A plain function carries no state of its own, so the count is global and the fixture's
// constructor resets it before each test.
void CountNotification() {
  ++g_notifications;
}

// Fixture for the endless tests. Each test calls Build first, which leaves gm, ui and car ready
// and the first piece placed; the helpers then place pieces directly or move the car into a
// trigger. gm, ui and car stay null until Build has run.
class EndlessTest : public testing::EngineFixture {
 protected:
  // The store must be installed and the mode written before Build, since the manager comes to life
  // there and finds the endless mode in the preferences.
  EndlessTest() {
    prefs().Install(store_.get());
    prefs().SetInt("Mode", 2);
    g_notifications = 0;
  }
  // The preferences hold a raw pointer to the store, so it is taken out here, before the member
  // that owns the store is destroyed.
  ~EndlessTest() override { prefs().Install(nullptr); }

  // Builds the whole scene between BeginConstruction and EndConstruction, so that the manager's
  // links, templates and pool size are all set before it starts. By the time this returns the pool
  // is filled and the first piece placed, unless the pool has no ordinary piece.
  void Build(std::vector<cs::Prefab> templates, int amount = 10) {
    BeginConstruction();
    cs::PhysicsWorld::Of(engine);
    auto* hud = CreateGameObject("HUD");
    ui = hud->AddComponent<UIManager>();
    ui->BtnsPanel = CreateGameObject("BtnsPanel", &hud->transform());
    ui->bossModeObject = CreateGameObject("BossBanner", &hud->transform());
    ui->bossModeObject->SetActive(false);
    ui->gameOverPanel = CreateGameObject("GameOverPanel", &hud->transform());
    ui->gameOverPanel->SetActive(false);
    ui->checkPointTextParent = CreateGameObject("MessageLine", &hud->transform());
    ui->checkPointReachedText = CreateGameObject("Message", &ui->checkPointTextParent->transform())
                                    ->AddComponent<cs::Text>();

    car = &curbside::CarBuilder::Create(activeScene(), cs::VehicleTuning{}, "Car");
    car->AddComponent<PlayerController>()->fuelRange = 1000.0f;
    car->SetActive(false);
    auto* m = CreateGameObject("GameManager")->AddComponent<GameManager>();
    m->uiManager = ui;
    m->CarsList.emplace_back(car);
    auto* start = CreateGameObject("TrackStart");
    start->transform().SetPosition({0.0f, 20.0f, 0.0f});
    auto* carStart = CreateGameObject("EndlessStart");
    // The car's marker lies 8 m into the first piece, which starts at z 0. That is 2 m short of
    // the checkpoint at z 10 and well before the next trigger at z 40, so nothing fires by itself
    // at the start.
    carStart->transform().SetPosition({0.0f, 20.0f, 8.0f});
    m->trackStartingPoint = start;
    m->startingPointEndless = carStart;
    m->trackTemplates = std::move(templates);
    m->amountToPool = amount;
    EndConstruction();
    // The instance is fetched only after construction has ended, when the manager has started.
    gm = GameManager::instance(engine).Get();
  }

  // The placement the newest piece's trigger makes when it fires.
  void PlaceNext() {
    // spawnedTrack changes with each placement, so repeated calls chain the pieces: each goes to
    // the exit of the one before. An ASSERT in a helper leaves only the helper, and the test
    // itself goes on.
    SpawnNextTrackEvent* t = gm->spawnedTrack.Get();
    ASSERT_NE(t, nullptr);
    // Calls the manager directly, without physics or the spawnNextTrack notification, so a
    // placement needs no driving and no frame.
    gm->SetTrack(t->nextPoint.Get(), &t->gameObject());
  }

  // Swaps the pool for fresh pieces of these kinds followed by the piece
  // now placed, so that the draws alternate between indexes 1 and 0.
  void PoolOf(const std::vector<cs::Prefab>& kinds) {
    // With two kinds the pool has three entries. The last is never drawn and no index repeats, so
    // from trackIndex 0 the draws must run 1, 0, 1, 0. List the kind wanted first as the second
    // element.
    std::vector<cs::Ref<cs::GameObject>> pool;
    for (const auto& k : kinds) {
      cs::GameObject* p = Instantiate(k);
      p->SetActive(false);
      pool.emplace_back(p);
    }
    // The piece now placed has to stay last, the one place the draws skip, or it could be drawn
    // and moved while still in use.
    pool.push_back(gm->newTrack);
    gm->tracksToPool = pool;
    gm->trackIndex = 0;
  }

  void StartClock() {
    // Waits for the countdown, but for 600 frames at most, so a game that never starts cannot hang
    // the test. Running out is not reported here; the checks that follow would show it.
    for (int i = 0; i < 600 && !gm->isGameStarted; ++i) Step(kFrame);
  }

  // Puts the car's body into the newest piece's next trigger.
  void DriveIntoNextTrigger() {
    cs::GameObject& trigger = gm->spawnedTrack->gameObject();
    // The trigger's centre is 2 m above the road, so 1.5 m lower puts the car 0.5 m above the
    // surface and inside the 4 m high volume.
    car->transform().SetPosition(trigger.transform().position() + glm::vec3(0.0f, -1.5f, 0.0f));
    car->transform().SetRotation(glm::quat(1, 0, 0, 0));
    // Speed left from falling or rolling is removed, so the car stays in the volume for the next
    // physics step.
    car->GetComponent<cs::Rigidbody>()->SetVelocity(glm::vec3(0.0f));
  }

  GameManager* gm = nullptr;
  UIManager* ui = nullptr;
  cs::GameObject* car = nullptr;

 private:
  std::unique_ptr<cs::PrefStore> store_ = cs::PrefStore::OpenInMemory();
};

// Building with three templates and an amount of 10 shows that the amount sets the pool's size,
// not the number of templates.
TEST_F(EndlessTest, ThePoolIsFilledOnceWithNamedInactiveCopiesOfTheTemplates) {
  Build({Piece("Straight"), Piece("Bend"), Piece("Bridge", true)}, 10);
  ASSERT_EQ(gm->tracksToPool.size(), 10u);
  for (auto& p : gm->tracksToPool) {
    ASSERT_TRUE(p);
    // The first piece has already been placed and is active, so it is left out of the check.
    if (p.Get() != gm->newTrack.Get()) {
      EXPECT_FALSE(p->activeSelf()) << p->name;
    }
  }
  std::set<std::string> names;
  // The names are compared as a set because the first placement may reorder the pool.
  for (auto& p : gm->tracksToPool) names.insert(p->name);
  std::set<std::string> expected;
  for (int i = 0; i < 10; ++i) expected.insert("G" + std::to_string(i));
  EXPECT_EQ(names, expected);
  EXPECT_EQ(gm->trackToInstantiate->name, "G9") << "the copy made last";
  EXPECT_TRUE(gm->newTrack->activeSelf());

  // Placing pieces never adds to the pool.
  for (int i = 0; i < 50; ++i) PlaceNext();
  EXPECT_EQ(gm->tracksToPool.size(), 10u);
}

TEST_F(EndlessTest, DrawsSkipTheLastEntryNeverRepeatAndNeverStartAtZero) {
  Build({Piece("Straight")}, 10);
  // The first draw, whatever the seed: trackIndex is still 0.
  for (std::uint64_t seed = 1; seed <= 200; ++seed) {
    random().Seed(seed);
    // Reset for every seed, so that each call is judged as a first draw and not as a successor of
    // the one before.
    gm->trackIndex = 0;
    EXPECT_NE(gm->RandomTrack(), 0) << "seed " << seed;
  }
  gm->trackIndex = 0;
  std::vector<int> drawn;
  for (int i = 0; i < 2000; ++i) {
    PlaceNext();
    drawn.push_back(gm->trackIndex);
  }
  std::set<int> seen;
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    ASSERT_GE(drawn[i], 0);
    // Ten entries allow indexes 0 to 8; index 9 holds the first piece.
    ASSERT_LE(drawn[i], 8) << "index 9, the last, is never drawn";
    if (i > 0) {
      ASSERT_NE(drawn[i], drawn[i - 1]) << "draw " << i;
    }
    seen.insert(drawn[i]);
  }
  // Nine distinct values out of 2000 draws show that skipping the repeat and the last entry shuts
  // out no other index.
  EXPECT_EQ(seen.size(), 9u) << "every other index comes up";
}

TEST_F(EndlessTest, TheFirstPieceIsTheLastOrdinaryEntryAtTheStartAndNeverComesRoundAgain) {
  Build({Piece("Straight")}, 10);
  cs::GameObject* first = gm->newTrack.Get();
  ASSERT_NE(first, nullptr);
  // Draws skip the last entry, so the place in the pool is what protects the first piece from
  // being reused.
  EXPECT_EQ(first, gm->tracksToPool.back().Get());
  EXPECT_EQ(first->transform().position(), glm::vec3(0.0f, 20.0f, 0.0f)) << "at the start marker";
  EXPECT_EQ(gm->trackIndex, 0) << "the first placement draws nothing";
  EXPECT_FALSE(gm->isFirstTime);
  EXPECT_FALSE(gm->trackStartingPoint->activeSelf()) << "switched off until the next placement";
  EXPECT_EQ(gm->currentCheckPoint.Get(), &first->transform().Find("CheckPoint")->gameObject());
  EXPECT_GT(gm->distanceFromCheckPoint, 0.0f);
  // The car stands 5 m above its start marker, over the first piece.
  EXPECT_EQ(car->transform().position(), glm::vec3(0.0f, 25.0f, 8.0f));

  PlaceNext();
  EXPECT_TRUE(gm->trackStartingPoint->activeSelf()) << "back on at the next placement";
  // The object passed to SetTrack as the spent trigger is switched off, so the same piece cannot
  // place a second one.
  EXPECT_FALSE(first->transform().Find("NextTrigger")->gameObject().activeSelf());
  for (int i = 0; i < 300; ++i) {
    PlaceNext();
    ASSERT_NE(gm->newTrack.Get(), first);
  }
  // After 301 further placements it has not moved from the start marker.
  EXPECT_EQ(first->transform().position(), glm::vec3(0.0f, 20.0f, 0.0f));
}

// When the pool's last entry is a boss piece, the first piece (the last
// ordinary entry) takes the last place: otherwise the next draw could pick
// the piece under the car and move it away.
TEST_F(EndlessTest, AFirstPieceBeforeABossAtTheEndStillNeverComesRoundAgain) {
  Build({Piece("Straight")}, 3);
  cs::GameObject* boss = Instantiate(Piece("Bridge", true));
  boss->SetActive(false);
  // Works on a copy of the list and hands it back whole. The old last entry, the piece Build
  // placed, drops out of the pool and the boss piece takes its place.
  std::vector<cs::Ref<cs::GameObject>> pool = gm->tracksToPool;
  pool.back() = boss;  // [ordinary, ordinary, boss]
  for (auto& p : pool)
    if (p) p->SetActive(false);
  gm->tracksToPool = pool;
  // Setting isFirstTime again and trackIndex back to 0 makes the next SetTrack behave as the
  // opening placement, with the start marker as both the place and the spent trigger.
  gm->isFirstTime = true;
  gm->trackIndex = 0;
  cs::GameObject* expectedFirst = pool[1].Get();
  gm->SetTrack(gm->trackStartingPoint.Get(), gm->trackStartingPoint.Get());
  ASSERT_EQ(gm->newTrack.Get(), expectedFirst);
  EXPECT_EQ(gm->tracksToPool.back().Get(), expectedFirst);
  EXPECT_FALSE(gm->shouldStartBossMode);
  for (int i = 0; i < 100; ++i) {
    PlaceNext();
    ASSERT_NE(gm->newTrack.Get(), expectedFirst) << "placement " << i;
  }
}

// The scene builder refuses pools without an ordinary kind; a pool that
// still holds none (drawn so, or bound by hand) places nothing and says why.
TEST_F(EndlessTest, APoolOfBossPiecesOnlyPlacesNothingAndSaysSo) {
  // Cleared before Build, because the message is logged while the manager starts and clearing
  // later would lose it.
  logTail().Clear();
  Build({Piece("Bridge", true)}, 5);
  EXPECT_EQ(gm->newTrack.Get(), nullptr);
  EXPECT_FALSE(gm->shouldStartBossMode);
  EXPECT_TRUE(logTail().Contains("no ordinary piece"));
  // Frames must also run without a placed piece, since newTrack stays null from here on.
  StepFrames(10);
}

TEST_F(EndlessTest, ABossPieceRunsItsOwnClockUntilTheNextOrdinaryPiece) {
  Build({Piece("Straight")}, 3);
  // The clock is started before currentTime is set, so the frames spent waiting do not eat into
  // the 55 s the test counts on.
  StartClock();
  gm->currentTime = 55.0f;
  PoolOf({Piece("Straight"), Piece("Bridge", true)});  // draws: bridge, straight, ...
  PlaceNext();
  ASSERT_NE(gm->newTrack->GetComponent<BossModeProperties>(), nullptr);
  EXPECT_TRUE(gm->shouldStartBossMode);
  EXPECT_EQ(gm->currentTime, 10.0f) << "the default budget";
  // The main clock is put aside here while currentTime counts the section down.
  EXPECT_EQ(gm->tempCurrentTime, 55.0f);
  EXPECT_EQ(gm->bossMode, Boss::Bridges);
  StepFrames(1);
  EXPECT_TRUE(ui->bossModeObject->activeSelf()) << "the boss announcement";

  StepSeconds(4.0);
  // 10 s less the 4 s played, with a small margin for whole frames.
  EXPECT_NEAR(gm->currentTime, 6.0f, 0.05f);
  PlaceNext();  // the car reached the bridge's trigger in time
  EXPECT_FALSE(gm->shouldStartBossMode);
  // Exactly 55 again: the 4 s spent on the bridge are not taken from the main clock.
  EXPECT_EQ(gm->currentTime, 55.0f) << "the main clock, as it was";
}

TEST_F(EndlessTest, TheBossBudgetRunningOutFailsTheGame) {
  Build({Piece("Straight")}, 3);
  StartClock();
  gm->currentTime = 55.0f;
  PoolOf({Piece("Straight"), Piece("Jump", true, 10.0f, Boss::RampJumps)});
  PlaceNext();
  EXPECT_EQ(gm->bossMode, Boss::RampJumps);
  // 9.8 s leaves 0.2 s of the budget, and 0.3 s more makes 10.1 s, so the failure must fall
  // between the two checks.
  StepSeconds(9.8);
  EXPECT_FALSE(gm->isGameOver);
  StepSeconds(0.3);
  EXPECT_TRUE(gm->isGameOver) << "timed out on the section's 10 s";
}

TEST_F(EndlessTest, TwoBossPiecesInARowReturnToTheMainClockSavedAtTheFirst) {
  Build({Piece("Straight")}, 3);
  StartClock();
  gm->currentTime = 47.0f;
  // The second element is drawn first, so the 8 s bridge comes before the 20 s jump.
  PoolOf({Piece("Jump", true, 20.0f, Boss::RampJumps), Piece("Bridge", true, 8.0f)});
  PlaceNext();  // the bridge: 8 s
  EXPECT_EQ(gm->currentTime, 8.0f);
  EXPECT_EQ(gm->tempCurrentTime, 47.0f);
  StepSeconds(3.0);
  // No ordinary piece comes between the sections, so this placement must not save the clock again:
  // currentTime holds 5 s of the bridge, and saving that would lose the 47 s.
  PlaceNext();  // the jump: 20 s, while the bridge's 5 s were left
  EXPECT_EQ(gm->currentTime, 20.0f);
  EXPECT_EQ(gm->bossMode, Boss::RampJumps);
  EXPECT_EQ(gm->tempCurrentTime, 47.0f) << "the main clock, not the bridge's remainder";
  EXPECT_TRUE(gm->shouldStartBossMode);
  // The pool is swapped because the next draw would otherwise return the bridge. The jump goes
  // last, and both entries that can be drawn are ordinary.
  PoolOf({Piece("Straight"), Piece("Straight")});
  PlaceNext();  // an ordinary piece ends the sections
  EXPECT_FALSE(gm->shouldStartBossMode);
  EXPECT_EQ(gm->currentTime, 47.0f) << "the main clock as it was before the first section";
}

TEST_F(EndlessTest, ACheckpointDuringABossSectionExtendsTheSectionOnly) {
  Build({Piece("Straight")}, 3);
  StartClock();
  gm->currentTime = 55.0f;
  PoolOf({Piece("Straight"), Piece("Bridge", true)});
  PlaceNext();
  ASSERT_TRUE(gm->shouldStartBossMode);
  cs::GameObject* checkpoint = gm->spawnedTrack->checkPoint.Get();
  gm->CallCheckPointReached(checkpoint);
  // The section had its full 10 s, and the bonus lies between 10 and 20 s, so the result lies
  // between 20 and 30 s. The slack covers rounding.
  EXPECT_GE(gm->currentTime, 10.0f + 10.0f - 0.05f);
  EXPECT_LE(gm->currentTime, 10.0f + 20.0f);
  EXPECT_GT(gm->temp, 0) << "the score still counts";
  EXPECT_FALSE(checkpoint->activeSelf());
  PlaceNext();
  EXPECT_EQ(gm->currentTime, 55.0f) << "the bonus went with the section";
}

TEST_F(EndlessTest, TheCarsBodyReachingTheTriggerPlacesOnePieceAtTheExit) {
  Build({Piece("Straight")}, 4);
  StartClock();
  gm->spawnNextTrack.Add(&CountNotification);
  cs::GameObject* first = gm->newTrack.Get();
  SpawnNextTrackEvent* trigger = gm->spawnedTrack.Get();
  // Copied before the car moves, as the expected place of the new piece: the first piece's exit.
  const glm::vec3 exit = trigger->nextPoint->transform().position();
  DriveIntoNextTrigger();
  Step(kFrame);
  EXPECT_EQ(g_notifications, 1) << "body and wheels enter; the body alone fires";
  EXPECT_NE(gm->newTrack.Get(), first);
  EXPECT_EQ(gm->newTrack->transform().position(), exit);
  EXPECT_FALSE(trigger->gameObject().activeSelf());
  EXPECT_EQ(gm->previousTrack.Get(), &trigger->gameObject());
  // Only CountNotification is left; the trigger's own handler is gone, so a later notification
  // cannot run it again.
  EXPECT_EQ(gm->spawnNextTrack.Count(), 1u) << "the trigger unsubscribed itself";
  // The car stays near z 40 while the new piece's trigger stands at 50 + 40 = 90 m, so further
  // frames must not raise the count.
  StepFrames(30);
  EXPECT_EQ(g_notifications, 1);
}

TEST_F(EndlessTest, ATriggerMarkedCollidedNeverPlacesAPiece) {
  Build({Piece("Straight")}, 4);
  StartClock();
  cs::GameObject* first = gm->newTrack.Get();
  SpawnNextTrackEvent* trigger = gm->spawnedTrack.Get();
  trigger->collided = true;
  DriveIntoNextTrigger();
  StepFrames(30);
  EXPECT_EQ(gm->newTrack.Get(), first);
  EXPECT_TRUE(trigger->gameObject().activeSelf());
  // A marked trigger does not even subscribe, so nothing waits in the event for another trigger's
  // notification.
  EXPECT_TRUE(gm->spawnNextTrack.Empty());

  // Cleared, it fires the next time the car arrives.
  trigger->ResetCollision();
  // The car must leave the volume, which covers z 39 to 41, and physics must see it outside for a
  // step; otherwise putting it back would not count as a new entry.
  car->transform().SetPosition({0.0f, 21.0f, 20.0f});
  StepFrames(2);
  DriveIntoNextTrigger();
  Step(kFrame);
  EXPECT_NE(gm->newTrack.Get(), first);
}

}  // namespace
}  // namespace curbside
