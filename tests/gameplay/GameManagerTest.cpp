// The game manager: set-up from the stored choice, the clock, fuel, failure
// and completion, stars, unlocking, checkpoints, fuel cans and respawns.
#include <cmath>

#include "core/Constants.h"
#include "core/PrefKeys.h"
#include "platform/engine/AudioListenerState.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "support/GameplayFixture.h"

namespace curbside {
namespace {

using testing::GameplayFixture;
using Mode = GameManager::GameMode;

// Plays the game manager through loaded gameplay scenes with stored choices, stepped frames and
// direct calls. Stored preferences and fixture values such as fuelRange go in before
// LoadGameplay(), because the load reads them. Clock and fuel cases then call SkipCountdown(),
// since the clock stands still until the game starts. After that a case sets the manager's public
// fields, steps frames or starts one of its coroutines, and checks the fields, the UI texts and
// the stored preferences. A coroutine's work up to its first wait shows at once, while its panels
// need stepped seconds.
class GameManagerTest : public GameplayFixture {};

// Runs one load per row. A missing key and the values 0, 1 and 3 give the normal game, so an
// unknown number falls back to Normal and is not an error.
TEST_F(GameManagerTest, OnlyModeTwoStartsTheEndlessGame) {
  struct Case {
    int stored;  // -1: key absent
    Mode expected;
  } cases[] = {{-1, Mode::Normal},
               {1, Mode::Normal},
               {2, Mode::Endless},
               {0, Mode::Normal},
               {3, Mode::Normal}};
  for (const auto& c : cases) {
    // Emptying the store makes a -1 row mean "no key" wherever it stands in the table, as the row
    // before may have written one.
    prefs().DeleteAll();
    if (c.stored >= 0) prefs().SetInt(prefkeys::kMode, c.stored);
    LoadGameplay();
    EXPECT_EQ(gm->ModeName, c.expected) << "Mode " << c.stored;
  }
}

// Levels are numbered from 1 and cars from 0: level 1 is LevelList[0], while the stored vehicle 2
// is CarsList[2] directly.
TEST_F(GameManagerTest, StoredChoiceActivatesTheLevelAndTheCar) {
  prefs().SetInt(prefkeys::kSelectedVehicle, 2);
  LoadGameplay();
  EXPECT_EQ(gm->levelNo, 1) << "no SelectedLevel reads as level 1";
  EXPECT_TRUE(gm->LevelList[0]->activeSelf());
  EXPECT_FALSE(gm->LevelList[1]->activeSelf());
  EXPECT_EQ(gm->CarIndex, 2);
  EXPECT_TRUE(gm->CarsList[2]->activeSelf());
  EXPECT_FALSE(gm->CarsList[1]->activeSelf());
  EXPECT_EQ(gm->coinsToReward, 500);
  EXPECT_FLOAT_EQ(gm->currentTime, 100.0f);
  EXPECT_FLOAT_EQ(gm->fuelValue, 100.0f) << "a full tank of the car's size";
  // The car sits on the start marker, turned as it is.
  EXPECT_FLOAT_EQ(gm->Car()->transform().position().y, 0.5f);
  EXPECT_NEAR(gm->Car()->transform().localEulerAngles().y, 90.0f, 1e-3);
  // The end marker lies 200 m along and 0.5 m lower or higher than the start, so the straight
  // distance is sqrt(0.25 + 40000), about 200.0006.
  EXPECT_NEAR(gm->distanceFromCheckPoint, std::sqrt(0.25f + 200.0f * 200.0f), 1e-2);
}

// The stored vehicle 2 is ignored in the endless game and car 0 is used. With testingCar set,
// carValue decides instead, and the same stored mode then gives car 1.
TEST_F(GameManagerTest, EndlessAlwaysDrivesTheFirstCarUnlessTesting) {
  prefs().SetInt(prefkeys::kMode, 2);
  prefs().SetInt(prefkeys::kSelectedVehicle, 2);
  LoadGameplay();
  EXPECT_EQ(gm->CarIndex, 0);
  EXPECT_FLOAT_EQ(gm->currentTime, 40.0f);
  EXPECT_FLOAT_EQ(gm->Car()->transform().position().y, 5.0f) << "5 above the endless start";
  // These are fixture values, not fields of the loaded manager, so they take effect only through
  // the LoadGameplay() that follows.
  testingCar = true;
  carValue = 1;
  LoadGameplay();
  EXPECT_EQ(gm->CarIndex, 1);
}

// The lists hold ten levels and three cars. Level 42 becomes 10 and car 9 becomes 2, level 0
// becomes 1 and car -4 becomes 0. In the last row only the level is out of range, so car 1 is
// kept.
TEST_F(GameManagerTest, NumbersOutsideTheListsAreClampedToTheNearestEntry) {
  struct Case {
    int level, car, expectLevel, expectCar;
  } cases[] = {{0, -4, 1, 0}, {42, 9, 10, 2}, {-3, 1, 1, 1}};
  for (const auto& c : cases) {
    prefs().SetInt(prefkeys::kSelectedLevel, c.level);
    prefs().SetInt(prefkeys::kSelectedVehicle, c.car);
    LoadGameplay();
    EXPECT_EQ(gm->levelNo, c.expectLevel);
    EXPECT_EQ(gm->CarIndex, c.expectCar);
    EXPECT_TRUE(gm->LevelList[c.expectLevel - 1]->activeSelf());
  }
}

// Level 10 is the last, so there is nothing to skip to. Loading level 9 first shows that the
// button is usable just before the limit.
TEST_F(GameManagerTest, LevelTenDisablesTheSkipLevelButtonsAndLevelNineDoesNot) {
  prefs().SetInt(prefkeys::kSelectedLevel, 9);
  LoadGameplay();
  EXPECT_TRUE(ui->pauseWatchVideoBtn->interactable);
  prefs().SetInt(prefkeys::kSelectedLevel, 10);
  LoadGameplay();
  EXPECT_FALSE(ui->pauseWatchVideoBtn->interactable);
  EXPECT_FALSE(ui->levelOverWatchVideoBtn->interactable);
}

TEST_F(GameManagerTest, ClockStandsDuringTheCountdownThenRunsDown) {
  LoadGameplay();
  StepSeconds(3.0);
  EXPECT_FLOAT_EQ(gm->currentTime, 100.0f);
  EXPECT_EQ(TextOf(ui->raceTimerText), "") << "nothing written before the game starts";
  SkipCountdown();
  StepSeconds(10.0);
  EXPECT_NEAR(gm->currentTime, 90.0f, 0.05f);
  // Slightly less than 90 s is left, and the text drops the fraction: 89 whole seconds are 1
  // minute and 29 seconds.
  EXPECT_EQ(TextOf(ui->raceTimerText), "01 : 29");
}

TEST_F(GameManagerTest, TimeOutFailsBelowOneTenthOfASecond) {
  LoadGameplay();
  SkipCountdown();
  // A huge tank rules out running dry, so only the clock can end this game.
  gm->fuelValue = 1e6f;
  gm->currentTime = 0.1f;
  time().SetTimeScale(0.0f);  // hold the clock still for the check
  Step(kFrame);
  EXPECT_FALSE(gm->isGameOver) << "0.1 itself does not fail";
  // The limit is strict: 0.1 passes and 0.0999 fails. The display then shows a fixed 00:00,
  // without the spaces of the running clock.
  gm->currentTime = 0.0999f;
  Step(kFrame);
  EXPECT_TRUE(gm->isGameOver);
  EXPECT_EQ(TextOf(ui->raceTimerText), "00:00");
  EXPECT_EQ(CountEvents("time_out"), 1);
}

// The drain is a fixed amount per frame, not per second. 250 frames at 0.4 take 100 from the tank
// of 1000, and the fuel image shows the remaining share, 900 / 1000 = 0.9.
TEST_F(GameManagerTest, FuelDrainsPerFrameOnlyWhileTheAcceleratorIsHeld) {
  fuelRange = 1000.0f;
  LoadGameplay();
  SkipCountdown();
  controls->gasHeld = true;
  StepFrames(250);
  EXPECT_NEAR(gm->fuelValue, 900.0f, 1e-2) << "250 frames at 0.4 use 100 units";
  controls->gasHeld = false;
  StepFrames(100);
  EXPECT_NEAR(gm->fuelValue, 900.0f, 1e-2);
  EXPECT_NEAR(ui->fuelImage->fillAmount(), 0.9f, 1e-4);
}

// The failure takes three frames because the fuel step drains first, notices the zero on its next
// run and only sets a flag, which the out-of-fuel test acts on one frame later still. Changing the
// order of these steps in the manager shifts the frames checked here.
TEST_F(GameManagerTest, AnEmptyTankIsSeenOneFrameLateAndFailsTheFrameAfter) {
  LoadGameplay();
  SkipCountdown();
  // Exactly one frame's use, so the first step leaves 0.
  gm->fuelValue = 0.4f;
  controls->gasHeld = true;
  Step(kFrame);  // drains to 0
  EXPECT_FALSE(gm->isFuelEmpty);
  Step(kFrame);  // the fuel step sees 0
  EXPECT_TRUE(gm->isFuelEmpty);
  EXPECT_FALSE(gm->isGameOver);
  Step(kFrame);  // the out-of-fuel test
  EXPECT_TRUE(gm->isGameOver);
  EXPECT_EQ(TextOf(ui->checkPointReachedText), "You Ran Out Of Fuel");
}

TEST_F(GameManagerTest, AFuelCanSavesTheGameOnlyBeforeTheEmptyFlagIsSet) {
  LoadGameplay();
  SkipCountdown();
  auto* can1 = CreateGameObject("Can1");
  auto* can2 = CreateGameObject("Can2");
  gm->fuelValue = 0.0f;
  // No frame has run with the tank at 0, so the flag is still clear and the refill is in time.
  gm->AddFuel(can1);  // before the fuel step sees the empty tank
  StepFrames(3);
  EXPECT_FALSE(gm->isGameOver);
  EXPECT_FALSE(can1->activeSelf()) << "a collected can disappears";

  gm->fuelValue = 0.0f;
  Step(kFrame);  // the flag is set
  // Only one can is hidden at a time: taking the second fills the tank and brings the first back,
  // but the flag set in the frame before still ends the game.
  gm->AddFuel(can2);
  EXPECT_TRUE(can1->activeSelf()) << "the previous can comes back";
  EXPECT_FLOAT_EQ(gm->fuelValue, 100.0f);
  Step(kFrame);
  EXPECT_TRUE(gm->isGameOver) << "the refill does not clear the flag";
}

TEST_F(GameManagerTest, TimeOutAndEmptyTankInOneFrameFailOnceWithTheFuelMessage) {
  LoadGameplay();
  SkipCountdown();
  gm->fuelValue = 0.0f;
  Step(kFrame);  // sets the empty flag
  // 0.05 is below the time limit while the empty flag already stands, so both reasons to fail hold
  // in the next frame. One "fail" event and the fuel text show that only one of them goes through.
  gm->currentTime = 0.05f;
  Step(kFrame);
  EXPECT_TRUE(gm->isGameOver);
  EXPECT_EQ(CountEvents("fail"), 1);
  EXPECT_EQ(TextOf(ui->checkPointReachedText), "You Ran Out Of Fuel");
  // Long enough for the delay before the game-over panel, which comes with time stopped and the
  // sound muted.
  StepSeconds(2.6);
  EXPECT_TRUE(ui->gameOverPanel->activeSelf());
  EXPECT_FALSE(ui->BtnsPanel->activeSelf());
  EXPECT_EQ(time().timeScale(), 0.0f);
  EXPECT_EQ(audioListener().volume, 0.0f);
}

// Progress rises only when the level played is the furthest one opened. Replaying level 2 with 5
// open leaves 5, and finishing level 10 stores 11, one past the last level, so readers of this key
// must cope with that.
TEST_F(GameManagerTest, CompletingTheFrontierLevelUnlocksExactlyOneMore) {
  struct Case {
    int selected, current, expected;
  } cases[] = {{3, 3, 4}, {2, 5, 5}, {10, 10, 11}};
  for (const auto& c : cases) {
    prefs().SetInt(prefkeys::kSelectedLevel, c.selected);
    prefs().SetInt(prefkeys::kCurrentLevel, c.current);
    LoadGameplay();
    SkipCountdown();
    // No frame is stepped before the check, so the progress must be stored before the coroutine's
    // first wait.
    gm->StartCoroutine(gm->LevelComplete());
    EXPECT_EQ(prefs().GetInt(prefkeys::kCurrentLevel, 1), c.expected);
  }
}

// With 100 s on the clock, half or more left gives 5 stars, a quarter or more gives 3 and less
// gives 2. Both limits belong to the better grade: 50 earns 5 and 49.9 earns 3.
TEST_F(GameManagerTest, StarsGradeTheTimeLeft) {
  struct Case {
    float left;
    int stars;
  } cases[] = {{80, 5}, {50, 5}, {49.9f, 3}, {25, 3}, {24.9f, 2}, {1, 2}};
  for (const auto& c : cases) {
    // Clears what the completed row before has stored, so each row plays from the same state.
    prefs().DeleteAll();
    LoadGameplay();
    SkipCountdown();
    gm->currentTime = c.left;
    gm->StartCoroutine(gm->LevelComplete());
    EXPECT_EQ(gm->starCount, c.stars) << c.left << " s left of 100";
    EXPECT_FLOAT_EQ(gm->remainingTime, c.left);
  }
}

// The level grid shows the best run: a better run raises the record, a
// worse one leaves it.
TEST_F(GameManagerTest, TheBestStarsOfALevelAreKept) {
  // The rows build on each other, so their order matters. 30 s earns 3; 10 s is worth 2 and leaves
  // the 3; 80 s raises it to 5; 1 s is worth 2 and leaves the 5.
  struct Case {
    float left;
    int stored;
  } cases[] = {{30, 3}, {10, 3}, {80, 5}, {1, 5}};
  prefs().SetInt(prefkeys::kSelectedLevel, 2);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.left);
    LoadGameplay();
    SkipCountdown();
    gm->currentTime = c.left;
    gm->StartCoroutine(gm->LevelComplete());
    EXPECT_EQ(prefs().GetInt(prefkeys::LevelStarsKey(2), -1), c.stored);
  }
  // The record is kept per level, so playing level 2 writes nothing for level 1.
  EXPECT_FALSE(prefs().HasKey(prefkeys::LevelStarsKey(1)));
}

TEST_F(GameManagerTest, CompletionCreditsThePrizeAndOpensThePanelTwoSecondsLater) {
  Constants::SetTotalCash(prefs(), 1000);
  LoadGameplay();
  SkipCountdown();
  gm->StartCoroutine(gm->LevelComplete());
  // The prize of 500 is paid at once, before the panel opens, so leaving during the two seconds
  // does not lose it.
  EXPECT_EQ(Constants::GetTotalCash(prefs()), 1500);
  EXPECT_EQ(TextOf(ui->coinsEarned), "500");
  const float clock = gm->currentTime;
  // Checking at 1.9 s and again at 2.1 s pins the delay from both sides.
  StepSeconds(1.9);
  EXPECT_FALSE(ui->levelClearPanel->activeSelf());
  EXPECT_FLOAT_EQ(gm->currentTime, clock) << "the clock stops at completion";
  StepSeconds(0.2);
  EXPECT_TRUE(ui->levelClearPanel->activeSelf());
  EXPECT_FALSE(ui->BtnsPanel->activeSelf());
  gm->StartCoroutine(gm->LevelFail());
  EXPECT_FALSE(gm->isGameOver) << "complete is final";
}

// The counterpart of completion being final: whichever ending comes first holds, and the later one
// gives no stars.
TEST_F(GameManagerTest, AFinishAfterAFailureHasNoEffect) {
  LoadGameplay();
  SkipCountdown();
  gm->StartCoroutine(gm->LevelFail());
  gm->StartCoroutine(gm->LevelComplete());
  EXPECT_FALSE(gm->isGameComplete);
  EXPECT_EQ(gm->starCount, 0);
}

TEST_F(GameManagerTest, RespawnHeightsAndRotation) {
  LoadGameplay();
  SkipCountdown();
  gm->RespawnCar();
  // The reference is used across the later respawns, which move this same car.
  cs::Transform& car = gm->Car()->transform();
  EXPECT_NEAR(car.position().y, 4.5f, 1e-4) << "4 above the start marker";
  EXPECT_NEAR(car.eulerAngles().y, 90.0f, 1e-3);

  auto* cp = CreateGameObject("CheckPoint");
  cp->transform().SetPosition({3, 1, 50});
  cp->transform().SetEulerAngles({0, 45, 0});
  // Reaching a checkpoint makes it the place to respawn. Its height 1 plus 2 gives 3, whereas the
  // start marker's 0.5 plus 4 gave 4.5.
  gm->CallCheckPointReached(cp);
  gm->RespawnCar();
  EXPECT_NEAR(car.position().y, 3.0f, 1e-4) << "2 above a checkpoint";
  EXPECT_NEAR(car.position().z, 50.0f, 1e-4);
  EXPECT_NEAR(car.eulerAngles().y, 45.0f, 1e-3);

  gm->isGameOver = true;
  // Moves the car off the checkpoint first; otherwise an unwanted respawn would put it where it
  // already stands and go unseen.
  car.SetPosition({0, 0, 0});
  gm->RespawnCar();
  EXPECT_EQ(car.position(), glm::vec3(0, 0, 0)) << "no respawn once the game has ended";
}

TEST_F(GameManagerTest, NormalCheckpointHidesItselfAndAddsNoTime) {
  LoadGameplay();
  SkipCountdown();
  auto* cp = CreateGameObject("CheckPoint");
  const float before = gm->currentTime;
  gm->CallCheckPointReached(cp);
  EXPECT_FALSE(cp->activeSelf());
  EXPECT_FLOAT_EQ(gm->currentTime, before);
  EXPECT_EQ(gm->prevCheckPoint.Get(), cp);
  // With this checkpoint behind the car, the next target is the level's end marker.
  EXPECT_EQ(gm->currentCheckPoint.Get(), gm->currlevel->endingPos.Get());
  EXPECT_TRUE(ui->motivationParent->activeSelf());
}

TEST_F(GameManagerTest, RewardedContinueAddsThirtySecondsAndRefills) {
  LoadGameplay();
  SkipCountdown();
  gm->currentTime = 0.05f;
  gm->fuelValue = 12.0f;
  Step(kFrame);
  ASSERT_TRUE(gm->isGameOver);
  // Read after the failing frame, because that frame may have moved the clock on from 0.05.
  const float left = gm->currentTime;
  gm->RewardedVideoCB();
  EXPECT_FALSE(gm->isGameOver);
  EXPECT_NEAR(gm->currentTime, left + 30.0f, 1e-4);
  EXPECT_FLOAT_EQ(gm->fuelValue, 100.0f);
  EXPECT_EQ(audioListener().volume, 1.0f);
  // No checkpoint was reached, so the car returns above the start marker: 0.5 + 4.
  EXPECT_NEAR(gm->Car()->transform().position().y, 4.5f, 1e-4);
}

TEST_F(GameManagerTest, ProgressBarStopsForGoodAtAFailure) {
  SetPresentHeadless(true);  // the bar is kept up where frames are drawn
  LoadGameplay();
  SkipCountdown();
  // Halfway along the 200 m course, hence a bar filled to 0.5.
  gm->Car()->transform().SetPosition({0, 0.5f, 100});
  Step(kFrame);
  EXPECT_NEAR(ui->barFillImage->fillAmount(), 0.5f, 0.01f);
  gm->StartCoroutine(gm->LevelFail());
  Step(kFrame);
  gm->RewardedVideoCB();
  // Time runs for certain here, so a stopped clock cannot be why the bar stays put. At 150 m a
  // live bar would show about 0.75.
  time().SetTimeScale(1.0f);
  gm->Car()->transform().SetPosition({0, 0.5f, 150});
  StepFrames(5);
  EXPECT_NEAR(ui->barFillImage->fillAmount(), 0.5f, 0.01f);
}

TEST_F(GameManagerTest, EndlessCheckpointsAddTimeAndScoreAndTheBestScoreIsKept) {
  prefs().SetInt(prefkeys::kMode, 2);
  prefs().SetInt(prefkeys::kHighScore, 100);
  LoadGameplay();
  SkipCountdown();
  // The added time and points vary within a range, so twenty passes check the bounds: 10 to 20 s
  // and 30 to 64 points each.
  for (int i = 0; i < 20; ++i) {
    auto* cp = CreateGameObject("CheckPoint");
    const float before = gm->currentTime;
    const int score = gm->temp;
    gm->CallCheckPointReached(cp);
    EXPECT_GE(gm->currentTime - before, 10.0f);
    EXPECT_LE(gm->currentTime - before, 20.0f);
    EXPECT_GE(gm->temp - score, 30);
    EXPECT_LE(gm->temp - score, 64);
  }
  // Twenty passes bring at least 600 points, so the run beats the stored 100 and becomes the high
  // score.
  EXPECT_EQ(gm->HighScore(), std::max(100, gm->temp));
  const std::string msg = TextOf(ui->checkPointReachedText);
  // A result of 0 means the message starts with this text; the seconds after it vary.
  EXPECT_EQ(msg.rfind("CheckPoint Reached !! ", 0), 0u) << msg;
  EXPECT_NE(msg.find(" seconds added!!"), std::string::npos);

  const int run = gm->temp;
  gm->StartCoroutine(gm->LevelFail());
  StepSeconds(2.6);
  EXPECT_EQ(Constants::GetTotalScore(prefs()), run);
  EXPECT_EQ(TextOf(ui->finalHighScoreText), "High Score : " + std::to_string(gm->HighScore()));
  // Continuing keeps the score of the run, so the second failure adds the same number to the total
  // once more.
  gm->RewardedVideoCB();
  time().SetTimeScale(1.0f);
  gm->StartCoroutine(gm->LevelFail());
  StepSeconds(2.6);
  EXPECT_EQ(Constants::GetTotalScore(prefs()), 2 * run) << "each failure adds the whole run again";
}

}  // namespace
}  // namespace curbside
