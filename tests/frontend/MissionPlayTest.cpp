// The taxi missions as a player meets them: PLAY on the mission level screen
// spends energy and opens the mission in the gameplay scene; the job asks
// for a pick-up and a drop-off; a contact costs the tip and a star; the end
// screen goes back to the mission screens; at no energy PLAY opens the
// dialog, whose video fills the bar. Stepped headless on the shipped scenes.
#include <functional>
#include <memory>
#include <string>

#include "core/Constants.h"
#include "core/PrefKeys.h"
#include "frontend/EnergySystem.h"
#include "frontend/LevelSelection.h"
#include "frontend/MenuRun.h"
#include "gameplay/GameManager.h"
#include "gameplay/Level.h"
#include "gameplay/MissionChoice.h"
#include "gameplay/MissionJob.h"
#include "gameplay/MissionTraffic.h"
#include "hud/MissionPanel.h"
#include "hud/UIManager.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/GameEvents.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/WallClock.h"
#include "platform/physics/VehicleController.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PrefStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "scenes/RunOptions.h"
#include "scenes/SceneRegistry.h"
#include "support/EngineFixture.h"

namespace curbside {
namespace {

// Runs the registered scenes on an engine with an in-memory store, so a test starts from the
// preferences written in the constructor and then adds its own. A test either goes through the
// menu with OpenMenu and Press, or jumps into a mission with PlayMission. Both leave raw pointers
// to objects of the loaded scene, which must be fetched again after the next load.
class MissionPlayTest : public testing::EngineFixture {
 protected:
  MissionPlayTest() : store_(cs::PrefStore::OpenInMemory()) {
    prefs().Install(store_.get());
    cs::AudioSystem::Install(engine);
    cs::SimulatedAdNetwork::Install(engine, {});
    // Count reads the recorded events, so recording has to be on before a scene can raise the
    // first one.
    events().SetRecording(true);
    prefs().SetFloat(prefkeys::kPolicyAgreed, 1.0f);
    // A fixed start time keeps the energy countdown text the same from run to run.
    clock().Set(1.8e9, 0);
    SceneRegistry::RegisterAll(engine);
  }
  ~MissionPlayTest() override {
    RunOptions::Of(engine).autoplay = RunOptions::Autoplay::Off;
    // store_ is a member of this class and is destroyed before the base fixture, so the
    // preferences must let go of it here or they would keep a dangling pointer.
    prefs().Install(nullptr);
  }

  // The ASSERT macros return from the function they stand in, which is why the helpers that use
  // them return void; a failed one ends the helper and leaves levels unset.
  void OpenMenu() {
    sceneManager().LoadScene("MissionMenu");
    StepFrames(2);
    ASSERT_TRUE(sceneManager().lastBuildError().empty()) << sceneManager().lastBuildError();
    levels = FindObjectOfType<LevelSelection>();
    ASSERT_NE(levels, nullptr);
  }
  // Calls the button directly, without pointer input, so the name must be that of the object that
  // carries the Button itself.
  void Press(const std::string& name) {
    cs::GameObject* go = Find(name);
    ASSERT_NE(go, nullptr) << name;
    auto* b = go->GetComponent<cs::Button>();
    ASSERT_NE(b, nullptr) << name;
    b->Press();
  }
  // A mission straight into the gameplay scene, driven by the built-in
  // driver or by nobody; the countdown is run.
  void PlayMission(int mode, int level, bool driver) {
    // The run options and the pending mission are set before LoadScene, because the gameplay scene
    // picks them up as it comes in.
    RunOptions::Of(engine).autoplay =
        driver ? RunOptions::Autoplay::Drive : RunOptions::Autoplay::Off;
    RunOptions::Of(engine).quitWhenLevelEnds = false;
    // A test that stored its own energy keeps it; otherwise the mission starts with 10.
    if (!prefs().HasKey(prefkeys::kEnergy)) prefs().SetFloat(prefkeys::kEnergy, 10.0f);
    MissionChoice::Of(engine).pending = MissionChoice::Mission{.mode = mode, .level = level};
    sceneManager().LoadScene("GamePlay");
    Step(kFrame);
    ASSERT_TRUE(sceneManager().lastBuildError().empty()) << sceneManager().lastBuildError();
    Bind();
  }
  // Needed after each load of the gameplay scene, since the manager and job of the scene before
  // are gone. It fails in the level mode, where the manager has no mission.
  void Bind() {
    gm = GameManager::instance(engine).Get();
    ASSERT_NE(gm, nullptr);
    job = gm->mission.Get();
    ASSERT_NE(job, nullptr);
  }
  // Steps at 60 frames to the second, so a limit of 60 allows 3600 frames. The condition is tested
  // before each step, so one that already holds costs no frame, and once more at the end, so one
  // met on the last frame still counts.
  bool RunUntil(const std::function<bool()>& done, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) Step(kFrame);
    return done();
  }
  // Covers the whole test so far, across scene loads; each match adds 1 through the bool.
  int Count(const std::string& type) const {
    int n = 0;
    for (auto& e : events().recorded()) n += e.type == type;
    return n;
  }
  // A missing key reads as -1, which cannot be mistaken for an empty bar at 0.
  float Energy() { return prefs().GetFloat(prefkeys::kEnergy, -1.0f); }

  std::unique_ptr<cs::PrefStore> store_;
  // Not owned: the scene owns these objects, and a scene load leaves the pointers stale.
  LevelSelection* levels = nullptr;
  GameManager* gm = nullptr;
  MissionJob* job = nullptr;
};

TEST_F(MissionPlayTest, PlayOnTheLevelScreenSpendsOneEnergyAndStartsThatMission) {
  OpenMenu();
  Press("MissionMode2");
  Press("MissionLevel1");
  // Picking a mode and a level is free; only PLAY takes the bar from 10 to 9.
  EXPECT_FLOAT_EQ(Energy(), 10.0f);
  Press("MissionPlayButton");
  Step(kFrame);
  EXPECT_EQ(activeScene().name(), "GamePlay");
  EXPECT_FLOAT_EQ(Energy(), 9.0f);
  Bind();
  EXPECT_EQ(job->mode, 2);
  EXPECT_EQ(job->level, 1);
  EXPECT_EQ(job->fares.size(), 2u);
  EXPECT_EQ(gm->ModeName, GameManager::GameMode::Normal);
  EXPECT_FALSE(prefs().HasKey(prefkeys::kSelectedLevel)) << "not through the level grid's keys";
  // The next load from the main menu plays the level mode again.
  sceneManager().LoadScene("GamePlay");
  // The pending mission served one load only, so this second load has a manager but no mission.
  Step(kFrame);
  ASSERT_TRUE(GameManager::instance(engine));
  EXPECT_FALSE(GameManager::instance(engine)->mission);
}

TEST_F(MissionPlayTest, TheLevelScreenShowsEachMissionsObjectives) {
  OpenMenu();
  Press("MissionMode1");
  Press("MissionLevel1");
  // Looks the text up at each call, so the same lambda reads the new lines after the mode changes.
  auto line = [&](int i) { return levels->totalObjectivesList[i]->GetComponent<cs::Text>()->text; };
  EXPECT_EQ(line(0), "- Pick up 1 customer");
  EXPECT_EQ(line(1), "- Drop off at the hotel");
  EXPECT_EQ(line(2), "- Within 1:00");
  Press("MissionLevelBack");
  Press("MissionMode2");
  Press("MissionLevel1");
  EXPECT_EQ(line(0), "- Pick up 2 customers");
  EXPECT_EQ(line(1), "- Keep clear of the traffic");
}

TEST_F(MissionPlayTest, AtNoEnergyPlayOffersTheVideoWhichFillsTheBar) {
  // Stored before the menu opens, so that the menu finds an empty bar instead of starting with a
  // full one.
  prefs().SetFloat(prefkeys::kEnergy, 0.0f);
  OpenMenu();
  StepSeconds(3.0);  // the ad manager has a video ready
  Press("MissionMode1");
  Press("MissionLevel1");
  Press("MissionPlayButton");
  Step(kFrame);
  EXPECT_EQ(activeScene().name(), "MissionMenu") << "no energy, no mission";
  cs::GameObject* dialog = Find("OutOfEnergy");
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(dialog->activeSelf());
  // The text is cut after the tens of seconds, so anything from 4:50 to 4:59 matches and the few
  // seconds stepped since the start do not matter.
  EXPECT_NE(Find("OutOfEnergyMessage")
                ->GetComponent<cs::Text>()
                ->text.find("the next point comes in 4:5"),
            std::string::npos);
  Press("OutOfEnergyVideo");
  StepSeconds(8.0);  // the simulated video plays to its end
  EXPECT_FLOAT_EQ(Energy(), 10.0f);
  EXPECT_EQ(Count("energy_filled"), 1);
  // The level is still picked after the dialog, so PLAY works without choosing it again.
  Press("MissionPlayButton");
  Step(kFrame);
  EXPECT_EQ(activeScene().name(), "GamePlay");
}

TEST_F(MissionPlayTest, TheJobAsksForTheCustomerThenTheDestinationOnTheHud) {
  PlayMission(1, 1, true);
  Step(kFrame);  // the job has started
  auto* panel = FindObjectOfType<MissionPanel>(true);
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->panel->activeSelf());
  EXPECT_EQ(panel->jobText->text, "Pick up the customer");
  ASSERT_TRUE(RunUntil([&] { return job->phase == MissionJob::Phase::ToDestination; }, 60));
  EXPECT_EQ(panel->jobText->text, "Drive to the hotel");
  // The fare stands on the meter while the customer rides and counts as earned only at the
  // drop-off, where the same 150 becomes the coin reward.
  EXPECT_EQ(panel->meterText->text, "METER $150   EARNED $0");
  EXPECT_FALSE(job->fares[0].customer->activeSelf()) << "the customer got in";
  EXPECT_TRUE(job->fares[0].dropoffMarker->activeSelf());
  Step(kFrame);
  EXPECT_NE(panel->distanceText->text.find(" m"), std::string::npos);
  ASSERT_TRUE(RunUntil([&] { return gm->isGameComplete; }, 60));
  EXPECT_EQ(job->earned, 150);
  EXPECT_EQ(gm->coinsToReward, 150);
  // With no contact, the stars follow from the time used against the level's time alone.
  EXPECT_EQ(MissionJob::StarsFor(gm->currentTime, gm->currlevel->time, 0), gm->starCount);
  EXPECT_EQ(Count("pick_up"), 1);
  EXPECT_EQ(Count("drop_off"), 1);
  EXPECT_EQ(prefs().GetInt(prefkeys::kCurrentLevel, 1), 1) << "the level grid stays";
}

TEST_F(MissionPlayTest, AContactCostsTheFaresTipAndAStar) {
  PlayMission(2, 1, true);
  ASSERT_TRUE(RunUntil([&] { return job->phase == MissionJob::Phase::ToDestination; }, 60));
  // A traffic car parked across the taxi's way.
  auto* traffic = FindObjectOfType<MissionTraffic>();
  ASSERT_NE(traffic, nullptr);
  // Switched off so that the traffic does not drive on by itself; from here the test alone places
  // the car.
  traffic->SetEnabled(false);
  cs::GameObject* car = gm->Car();
  // Putting it at the taxi's own position makes the two overlap on the next step.
  traffic->transform().SetPosition(car->transform().position());
  Step(kFrame);
  EXPECT_EQ(job->contacts, 1);
  EXPECT_TRUE(job->fares[0].tipLost);
  StepFrames(5);
  EXPECT_EQ(job->contacts, 1) << "one touch, one contact";
  // Moved far away, so the rest of the drive is free of this car and the count stays at one.
  traffic->transform().SetPosition({500, 0, -500});
  // Stops on either ending, so a failed mission is reported at once by the next check and not
  // after 120 seconds.
  ASSERT_TRUE(RunUntil([&] { return gm->isGameComplete || gm->isGameOver; }, 120));
  ASSERT_TRUE(gm->isGameComplete);
  const int full = job->FullPay();
  // The mission has two fares, and only the one on board at the contact loses its tip.
  EXPECT_EQ(job->earned, full - job->fares[0].tip);
  // The same time without a contact would give one star more: three by time become two.
  EXPECT_EQ(gm->starCount, MissionJob::StarsFor(gm->currentTime, gm->currlevel->time, 0) - 1);
}

TEST_F(MissionPlayTest, EndScreenButtonsGoBackToTheMissionScreens) {
  PlayMission(1, 1, true);
  // Waits for the end screen itself, not just for the completed flag, because its buttons are used
  // next.
  ASSERT_TRUE(RunUntil([&] { return gm->uiManager->LevelClearShown(); }, 90));
  // NextButtonPressed is called on the concrete UIManager, while the other buttons are reached
  // through the type gm holds.
  auto* ui = dynamic_cast<UIManager*>(gm->uiManager.Get());
  ASSERT_NE(ui, nullptr);
  // NEXT: the next mission, for one energy.
  const float before = Energy();
  ui->NextButtonPressed();
  Step(kFrame);
  ASSERT_EQ(activeScene().name(), "GamePlay");
  Bind();
  EXPECT_EQ(job->level, 2);
  EXPECT_FLOAT_EQ(Energy(), before - 1.0f);
  // HOME: the mode's level screen, the level picked, with its stars.
  gm->uiManager->MainMenuButton();
  StepFrames(3);
  ASSERT_EQ(activeScene().name(), "MissionMenu");
  levels = FindObjectOfType<LevelSelection>();
  EXPECT_EQ(MenuRun::Of(engine).selectedMissionMode, 1);
  EXPECT_EQ(MenuRun::Of(engine).selectedLevel, 2);
  EXPECT_TRUE(levels->playBtn->activeSelf());
  int marks = 0;
  // The lists count from 0 and the missions from 1, so entry 0 holds the stars of level 1, and
  // levelList[1] below is level 2, opened by clearing level 1.
  for (auto& m : levels->levelwiseStars[0].totalStar) marks += m->activeSelf();
  EXPECT_EQ(marks, prefs().GetInt(prefkeys::MissionModeStarsKey(1, 1)));
  EXPECT_GE(marks, 2);
  EXPECT_TRUE(levels->levelList[1]->GetComponent<cs::Button>()->IsInteractable());
}

TEST_F(MissionPlayTest, ReplayWithNoEnergyLeftGoesToTheLevelScreenInstead) {
  PlayMission(3, 1, true);
  ASSERT_TRUE(RunUntil([&] { return gm->uiManager->LevelClearShown(); }, 90));
  // Emptied only after the mission is cleared, so it is the replay that finds no energy.
  prefs().SetFloat(prefkeys::kEnergy, 0.0f);
  gm->uiManager->RestartGame();
  StepFrames(3);
  EXPECT_EQ(activeScene().name(), "MissionMenu");
  EXPECT_EQ(MenuRun::Of(engine).selectedMissionMode, 3);
  EXPECT_EQ(MenuRun::Of(engine).selectedLevel, 1);
}

TEST_F(MissionPlayTest, AMissionRunOutOfTimeFailsAndStoresNothing) {
  // This mission allows 1:00, so the 90 seconds below outlast both the countdown and the limit.
  PlayMission(1, 1, false);  // nobody drives
  ASSERT_TRUE(RunUntil([&] { return gm->isGameOver; }, 90));
  EXPECT_EQ(Count("drop_off"), 0);
  EXPECT_FALSE(prefs().HasKey(prefkeys::MissionModeStarsKey(1, 1)));
  EXPECT_EQ(Constants::GetTotalCash(prefs()), 0);
}

TEST_F(MissionPlayTest, AClearedLuckyLevelPaysItsAwardOnce) {
  // Written before the menu opens, so level 3 can be picked and already counts as completed.
  prefs().SetInt(prefkeys::MissionModeKey(1), 4);
  prefs().SetInt(prefkeys::MissionModeStarsKey(1, 3), 2);  // level 3 done
  OpenMenu();
  Press("MissionMode1");
  Press("MissionLevel3");
  // One claim button serves whichever level is picked, so the pointer stays good through the
  // presses below.
  auto* claim = Find("LuckyClaim")->GetComponent<cs::Button>();
  ASSERT_TRUE(claim->IsInteractable()) << "a completed lucky level can be claimed";
  const int cash = Constants::GetTotalCash(prefs());
  claim->Press();
  EXPECT_GT(Constants::GetTotalCash(prefs()), cash);
  Press("LuckyAwardOk");
  // Picking the level again refreshes the button, which must now remember the claim.
  Press("MissionLevel3");
  EXPECT_FALSE(claim->IsInteractable()) << "claimed once";
  Press("MissionLevel2");
  EXPECT_FALSE(claim->IsInteractable());
}

}  // namespace
}  // namespace curbside
