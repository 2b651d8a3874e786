/*
 * Runs one play session in one of two modes: a level or mission course, or an endless track laid
 * from pooled pieces. Awake picks the mode, car and course; Update then runs down the clock and
 * the fuel and starts LevelFail when a limit is broken. LevelComplete and LevelFail both check
 * isGameOver and isGameComplete first, so a run has one outcome unless RewardedVideoCB reopens it.
 * In endless mode SetTrack moves the pieces into place and trades the main clock for a boss
 * section's own budget. The HUD is optional, and calls to it are skipped when none is bound.
 */
#include "gameplay/GameManager.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/Constants.h"
#include "core/PrefKeys.h"
#include "gameplay/BossModeProperties.h"
#include "gameplay/CarControls.h"
#include "gameplay/Level.h"
#include "gameplay/LevelHud.h"
#include "gameplay/MissionJob.h"
#include "gameplay/MissionRecords.h"
#include "gameplay/PlayerController.h"
#include "gameplay/SpawnNextTrackEvent.h"
#include "platform/engine/AudioListenerState.h"
#include "platform/engine/GameEvents.h"
#include "platform/engine/InstanceSlot.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/physics/FollowCamera.h"
#include "platform/physics/VehicleController.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PrefTransaction.h"
#include "services/AdsManager.h"

namespace curbside {

cs::Ref<GameManager>& GameManager::instance(cs::Engine& engine) {
  return cs::InstanceSlot<GameManager>::Of(engine);
}

// The order matters: CarEnable reads ModeName, SetCarProperties places the car from the level
// CheckLevelToEnable found, SetTrack draws from the pool PoolObject fills, and FuelRange needs the
// PlayerController that SetCarProperties looks up.
void GameManager::Awake() {
  if (!instance(engine())) instance(engine()) = this;
  ModeName = !mission && Constants::IsEndlessMode(prefs()) ? GameMode::Endless : GameMode::Normal;
  CarEnable();
  if (ModeName == GameMode::Normal) CheckLevelToEnable();
  SetCarProperties();
  if (ModeName == GameMode::Endless) {
    PoolObject();
    SetTrack(trackStartingPoint.Get(), trackStartingPoint.Get());
    if (uiManager) uiManager->TurnOffButtons();
  }
  currentTime = (ModeName == GameMode::Normal && currlevel) ? currlevel->time : endlessRaceTimer;
  // The progress bar is only seen (nothing else reads its figures): where
  // no frame is drawn it is not kept up.
  if (presents()) StartCoroutine(UpdateProgressBar());
  fuelValue = FuelRange();
}

void GameManager::OnDestroy() {
  if (instance(engine()).Get() == this) instance(engine()).Reset();
}

// Later rules win: a test car replaces the stored choice, and a mission replaces both with entry
// 0. The number indexes CarsList from zero, so the default of 1 is the second entry.
void GameManager::CarEnable() {
  CarIndex = ModeName == GameMode::Endless ? 0 : prefs().GetInt(prefkeys::kSelectedVehicle, 1);
  if (testingCar) CarIndex = carValue;
  if (mission) CarIndex = 0;
  // A stored number outside the roster (an old save, a hand-edited store)
  // drives the nearest car there is.
  const int last = static_cast<int>(CarsList.size()) - 1;
  // With five cars a stored 7 becomes 4. An empty roster is left alone, as clamp needs a valid
  // range; Car() then returns null.
  if (last >= 0 && (CarIndex < 0 || CarIndex > last)) {
    const int clamped = std::clamp(CarIndex, 0, last);
    cs::Log::Warning("car number {} is outside the roster of {} cars; driving car {}", CarIndex,
                     CarsList.size(), clamped);
    CarIndex = clamped;
  }
}

// Levels count from 1: with 20 levels a stored 0 gives 1 and 25 gives 20. Without levels the
// stored number comes back unchanged, so callers check the range before indexing.
int GameManager::LevelToPlay(cs::PlayerPrefs& prefs, int levelCount) {
  const int stored = prefs.GetInt(prefkeys::kSelectedLevel, 1);
  return levelCount > 0 ? std::clamp(stored, 1, levelCount) : stored;
}

void GameManager::CheckLevelToEnable() {
  if (mission) {
    // The mission course is the only level of this load; no skip-level
    // offers (they would move the level grid).
    levelNo = mission->level;
    if (uiManager) uiManager->TurnOffButtons();
    if (LevelList.empty() || !LevelList[0]) return;
    LevelList[0]->SetActive(true);
    currlevel = LevelList[0]->GetComponent<Level>();
    return;
  }
  const int stored = prefs().GetInt(prefkeys::kSelectedLevel, 1);
  const int count = static_cast<int>(LevelList.size());
  levelNo = LevelToPlay(prefs(), count);
  if (levelNo != stored)
    cs::Log::Warning("level number {} is outside the {} levels; playing level {}", stored, count,
                     levelNo);
  if (levelNo >= 10 && uiManager) uiManager->TurnOffButtons();
  if (levelNo < 1 || levelNo > count || !LevelList[levelNo - 1]) return;
  cs::GameObject* level = LevelList[levelNo - 1].Get();
  level->SetActive(true);
  currlevel = level->GetComponent<Level>();
  if (currlevel) coinsToReward = currlevel->coinReward;
}

// The start marker's local position and angles are copied, so the car lands on the marker only if
// their parents share a frame. The starting distance is measured after the move because progress
// is divided by it.
void GameManager::SetCarProperties() {
  cs::GameObject* car = Car();
  if (!car) return;
  playerController = car->GetComponent<PlayerController>();
  if (cam) cam->SetTarget(car);
  if (ModeName == GameMode::Normal) {
    if (currlevel && currlevel->vehiclePos) {
      car->transform().SetLocalPosition(currlevel->vehiclePos->transform().localPosition());
      car->transform().SetLocalEulerAngles(currlevel->vehiclePos->transform().localEulerAngles());
    }
    if (currlevel) currentCheckPoint = currlevel->endingPos;
    if (currentCheckPoint)
      distanceFromCheckPoint =
          CalculateDistance(car->transform().position(), currentCheckPoint->transform().position());
  } else if (startingPointEndless) {
    car->transform().SetLocalPosition(startingPointEndless->transform().localPosition() +
                                      glm::vec3(0, 5, 0));
    car->transform().SetLocalEulerAngles(startingPointEndless->transform().localEulerAngles());
  }
  car->SetActive(true);
}

void GameManager::SetLevelTimer() {
  currentTime = (ModeName == GameMode::Normal && currlevel) ? currlevel->time : endlessRaceTimer;
}

cs::GameObject* GameManager::Car() const {
  if (CarIndex < 0 || CarIndex >= static_cast<int>(CarsList.size())) return nullptr;
  return CarsList[CarIndex].Get();
}

// Without a PlayerController this returns the present fuelValue, so a refill changes nothing.
float GameManager::FuelRange() const {
  return playerController ? playerController->fuelRange : fuelValue;
}

// LevelFail returns at once if isGameOver is already set, so each branch starts it first and
// raises the flag afterwards. Limits are tested before this frame's time and fuel come off, so a
// limit crossed here takes effect in a later frame.
void GameManager::Update() {
  if (isGameOver || isGameComplete || !isGameStarted) return;
  if (currentTime < 0.1f) {
    Emit("time_out", {{"time_left", static_cast<double>(currentTime)}});
    StartCoroutine(LevelFail());
    if (uiManager) uiManager->DisplayElapsedTime(0, 0);
    isGameOver = true;
  }
  if (ModeName == GameMode::Endless && !isGameOver && startingPointEndless && Car() &&
      Car()->transform().position().y <
          startingPointEndless->transform().position().y - offTrackDrop) {
    isOffTrack = true;
    Emit("off_track", {{"y", static_cast<double>(Car()->transform().position().y)}});
    StartCoroutine(LevelFail());
    isGameOver = true;
  }
  if (isFuelEmpty && !isGameComplete) {
    if (uiManager) StartCoroutine(uiManager->DisplayText("You Ran Out Of Fuel"));
    StartCoroutine(LevelFail());
    isGameOver = true;
  }
  currentTime -= time().deltaTime();
  // Both figures round down: 125.7 seconds show as 2 and 5.
  minutes = std::floor(currentTime / 60.0f);
  seconds = std::floor(currentTime - minutes * 60.0f);
  CalculateRemainingFuel();
  if (uiManager) uiManager->DisplayElapsedTime(minutes, seconds);
}

// The empty test comes before the drain, so a tank that runs out here raises isFuelEmpty on the
// next call, and Update fails the run the frame after that.
void GameManager::CalculateRemainingFuel() {
  if (fuelValue <= 0.0f) {
    if (!isFuelEmpty) Emit("fuel_empty", {});
    isFuelEmpty = true;
  }
  if (controls && controls->gasHeld) fuelValue -= fuelValToDecrement;
  if (uiManager) uiManager->DisplayFuelLimits(fuelValue, FuelRange());
}

float GameManager::CalculateDistance(glm::vec3 a, glm::vec3 b) {
  glm::vec3 d = b - a;
  return std::sqrt(glm::dot(d, d));
}

// Shows the share of the starting distance already closed: 200 at the start with 50 left gives
// 0.75. Distances are straight lines, so driving away from the marker lowers the figure and can
// make it negative.
cs::Routine GameManager::UpdateProgressBar() {
  for (;;) {
    if (isGameOver) co_return;
    co_await cs::WaitUntil{[this] { return isGameStarted; }};
    cs::GameObject* car = Car();
    if (car && currentCheckPoint) {
      remainingDistance =
          CalculateDistance(car->transform().position(), currentCheckPoint->transform().position());
      // Start and end markers that coincide give no way to measure: show
      // the bar full rather than dividing by zero.
      barValue = distanceFromCheckPoint > 0.0f
                     ? (distanceFromCheckPoint - remainingDistance) / distanceFromCheckPoint
                     : 1.0f;
      if (uiManager) uiManager->DisplayProgress(barValue);
    }
    co_await cs::WaitForEndOfFrame{};
  }
}

// Stars are settled first because the mission record and the best-stars entry store starCount.
// isGameComplete is set before the first wait, so a second call or a failure during the delay
// stops at the guard.
cs::Routine GameManager::LevelComplete() {
  if (isGameOver || isGameComplete) co_return;
  SetStarCount();
  {
    // The prize, the unlock and the best stars reach the store in one write.
    cs::PrefTransaction together(prefs());
    if (uiManager) uiManager->RewardUserOnLevelComplete();
    isGameComplete = true;
    UnlockLevel();
    StoreBestStars();
  }
  EmitOutcome("complete");
  co_await cs::WaitForSeconds{2.0f};
  if (uiManager) {
    uiManager->HideControls();
    uiManager->ShowLevelClearPanel();
    StartCoroutine(uiManager->EnableLevelCompleteStars());
  }
  // The ad waits until the player has seen the stars counted in, and a beat more.
  co_await cs::WaitUntil{[this] { return !uiManager || uiManager->StarsCounted(); }};
  co_await cs::WaitForSeconds{0.5f};
  if (AdsManager::Instance(engine())) AdsManager::Instance(engine())->OnGameComplete();
}

// The flag goes up before the wait, so another failure or a finish within those 2.5 seconds is
// ignored. The endless score is stored with or without a HUD.
cs::Routine GameManager::LevelFail() {
  if (isGameOver || isGameComplete) co_return;
  isGameOver = true;
  EmitOutcome("fail");
  co_await cs::WaitForSeconds{2.5f};
  if (uiManager) {
    uiManager->HideControls();
    uiManager->ShowGameOverPanel();
    if (ModeName == GameMode::Endless) {
      uiManager->ShowFinalHighScore(HighScore());
      Constants::SetTotalScore(prefs(), temp);
    }
    uiManager->ActivateRewardedVideoMechanism();
  } else if (ModeName == GameMode::Endless) {
    Constants::SetTotalScore(prefs(), temp);
  }
  time().SetTimeScale(0.0f);
  audioListener().volume = 0.0f;
  Emit("fail_panel", {});
}

// In endless mode the previous marker comes back on, since its pooled piece can be drawn again; in
// normal mode passed markers stay off. The new marker is switched off last, so passing the same
// one twice leaves it off. RespawnCar uses prevCheckPoint as its first choice.
void GameManager::CallCheckPointReached(cs::GameObject* marker) {
  if (ModeName == GameMode::Endless) {
    // The clock gets the exact draw while the message rounds up: 12.3 is announced as 13.
    const float bonus = random().Range(10.0f, 20.0f);
    currentTime += bonus;
    if (uiManager)
      StartCoroutine(uiManager->DisplayText("CheckPoint Reached !! " +
                                            std::to_string(static_cast<int>(std::ceil(bonus))) +
                                            " seconds added!!"));
    SetScoreOnCheckPoint();
    if (marker) currentCheckPoint = marker;
    if (prevCheckPoint) prevCheckPoint->SetActive(true);
  }
  prevCheckPoint = marker;
  if (uiManager) StartCoroutine(uiManager->ShowRandomMotivationMessage());
  if (marker) marker->SetActive(false);
  Emit("checkpoint", {{"name", marker ? marker->name : std::string()},
                      {"time_left", static_cast<double>(currentTime)}});
}

// Fills the tank to FuelRange whatever was left in it. The can taken before reappears first, so
// taking the same can twice leaves it hidden.
void GameManager::AddFuel(cs::GameObject* fuelCan) {
  if (prevCan) prevCan->SetActive(true);
  prevCan = fuelCan;
  fuelValue = FuelRange();
  if (uiManager) StartCoroutine(uiManager->DisplayText("Fuel Added. Carry On"));
  if (fuelCan) fuelCan->SetActive(false);
  Emit("fuel_can", {{"name", fuelCan ? fuelCan->name : std::string()},
                    {"fuel", static_cast<double>(fuelValue)}});
}

// Does nothing once the run has ended. The car goes to the last checkpoint passed, else to the
// level's start, else to the endless start, and takes that marker's rotation.
void GameManager::RespawnCar() {
  if (isGameComplete || isGameOver) return;
  cs::GameObject* car = Car();
  if (!car) return;
  glm::quat rotation{1, 0, 0, 0};
  if (prevCheckPoint) {
    respawnPoint = prevCheckPoint->transform().position();
    rotation = prevCheckPoint->transform().rotation();
  } else if (ModeName == GameMode::Normal && currlevel && currlevel->vehiclePos) {
    // This lift adds to the one below: a level start at height 1 puts the car at 5, a checkpoint
    // at height 1 puts it at 3.
    respawnPoint = currlevel->vehiclePos->transform().position() + glm::vec3(0, 2, 0);
    rotation = currlevel->vehiclePos->transform().rotation();
  } else if (startingPointEndless) {
    respawnPoint = startingPointEndless->transform().position();
    rotation = startingPointEndless->transform().rotation();
  }
  car->transform().SetRotation(rotation);
  respawnPoint += glm::vec3(0, 2, 0);
  car->transform().SetPosition(respawnPoint);
  if (auto* vehicle = car->GetComponent<cs::VehicleController>()) vehicle->SetCurrentSpeed(0.0f);
  // The camera comes along behind the car instead of watching it fall.
  if (cam) cam->Snap();
  Emit("respawn", {{"x", static_cast<double>(respawnPoint.x)},
                   {"y", static_cast<double>(respawnPoint.y)},
                   {"z", static_cast<double>(respawnPoint.z)}});
}

// isGameOver must be cleared first, or RespawnCar returns without moving the car. The empty flag
// and the tank are reset together: with fuel still at zero, CalculateRemainingFuel would raise the
// flag again and end the run.
void GameManager::RewardedVideoCB() {
  isGameOver = false;
  isOffTrack = false;
  currentTime += 30.0f;
  RespawnCar();
  isFuelEmpty = false;
  fuelValue = FuelRange();
  audioListener().volume = 1.0f;
  Emit("continue", {{"time_left", static_cast<double>(currentTime)}});
}

// Progress moves one step at a time: with 4 stored, finishing level 4 stores 5, while replaying
// level 2 changes nothing. Missions keep their own record and leave this number alone.
void GameManager::UnlockLevel() {
  if (mission) {
    MissionRecords::StoreCompleted(prefs(), mission->mode, mission->level, starCount);
    return;
  }
  const int current = prefs().GetInt(Constants::currentLevelPref, 1);
  if (levelNo >= current) prefs().SetInt(Constants::currentLevelPref, current + 1);
}

void GameManager::StoreBestStars() {
  if (ModeName != GameMode::Normal || levelNo < 1) return;
  const std::string key = prefkeys::LevelStarsKey(levelNo);
  const int stars = std::clamp(starCount, 0, prefkeys::kMostLevelStars);
  // A replay can raise the stored count but not lower it.
  if (stars > prefs().GetInt(key, 0)) prefs().SetInt(key, stars);
}

void GameManager::SetStarCount() {
  // Graded: the time left on the clock, so a quick drive earns more. The
  // higher bar is tested first so that every award can happen.
  remainingTime = currentTime;
  if (mission) {
    starCount = mission->Stars();
    return;
  }
  const float budget = currlevel ? currlevel->time : endlessRaceTimer;
  // On a 100 second budget, 50 or more left adds 5 stars, 25 up to 50 adds 3, and less adds 2. The
  // award is added to whatever starCount already holds.
  if (remainingTime >= budget * 0.5f)
    starCount += 5;
  else if (remainingTime >= budget * 0.25f)
    starCount += 3;
  else
    starCount += 2;
}

void GameManager::SetAudioListener(float volume) {
  audioListener().volume = volume;
}

void GameManager::SetFuelValue() {
  fuelValue = FuelRange();
}

void GameManager::SetScoreOnCheckPoint() {
  temp += random().Range(30, 65);
  if (uiManager) uiManager->DisplayHighScoreText(temp);
  // Stored before the summary is filled, so high_score already counts a record set at this
  // checkpoint.
  SetHighScore(temp);
  // An endless run usually ends by the clock of the run, not by an outcome:
  // its summary keeps the score so far and the stored best.
  events().SetSummary("score", static_cast<std::int64_t>(temp));
  events().SetSummary("high_score", static_cast<std::int64_t>(HighScore()));
}

int GameManager::HighScore() const {
  return prefs().GetInt(Constants::endlessHighScorePref, 0);
}

void GameManager::SetHighScore(int value) {
  if (value > HighScore()) prefs().SetInt(Constants::endlessHighScorePref, value);
}

// Expects the stars and the clock to be final. The summary rounds time and fuel to hundredths,
// 12.3456 becoming 12.35, while the event carries them unrounded. A mission runs with ModeName
// Normal, so it is tested before the mode.
void GameManager::EmitOutcome(const std::string& outcome) {
  auto& ev = events();
  ev.SetSummary("outcome", outcome);
  ev.SetSummary("mode", std::string(mission                         ? "mission"
                                    : ModeName == GameMode::Endless ? "endless"
                                                                    : "levels"));
  if (mission) {
    ev.SetSummary("mission_mode", static_cast<std::int64_t>(mission->mode));
    ev.SetSummary("contacts", static_cast<std::int64_t>(mission->contacts));
    ev.SetSummary("fares_done", static_cast<std::int64_t>(mission->fareIndex));
  }
  ev.SetSummary("level", static_cast<std::int64_t>(levelNo));
  ev.SetSummary("car", static_cast<std::int64_t>(CarIndex));
  ev.SetSummary("stars", static_cast<std::int64_t>(starCount));
  ev.SetSummary("time_left", std::round(static_cast<double>(currentTime) * 100.0) / 100.0);
  ev.SetSummary("fuel_left", std::round(static_cast<double>(fuelValue) * 100.0) / 100.0);
  ev.SetSummary("cash_credited",
                static_cast<std::int64_t>(outcome == "complete" ? coinsToReward : 0));
  ev.SetSummary("wallet", static_cast<std::int64_t>(Constants::GetTotalCash(prefs())));
  if (ModeName == GameMode::Endless) ev.SetSummary("score", static_cast<std::int64_t>(temp));
  Emit(outcome, {{"level", static_cast<std::int64_t>(levelNo)},
                 {"stars", static_cast<std::int64_t>(starCount)},
                 {"cash", static_cast<std::int64_t>(outcome == "complete" ? coinsToReward : 0)},
                 {"time_left", static_cast<double>(currentTime)},
                 {"fuel_left", static_cast<double>(fuelValue)}});
}

// ---- Endless track ----

void GameManager::PoolObject() {
  // Templates are drawn at random, so one may fill several places and another none. Pieces start
  // hidden until SetTrack places them.
  if (trackTemplates.empty()) return;
  for (int i = 0; i < amountToPool; ++i) {
    const int t = random().Range(0, static_cast<int>(trackTemplates.size()));
    cs::GameObject* piece = Instantiate(trackTemplates[t]);
    piece->SetActive(false);
    piece->name = fmt::format("G{}", i);
    trackToInstantiate = piece;
    tracksToPool.emplace_back(piece);
  }
}

int GameManager::RandomTrack() {
  const int count = static_cast<int>(tracksToPool.size());
  // Fewer than three pieces cannot satisfy the draw; the scene builder
  // rejects such a pool, so this guard only keeps a bad binding from hanging.
  if (count < 3) return 0;
  // The upper bound is itself left out, so five pieces give 0 to 3. Drawing again on a repeat
  // keeps the piece placed last from being moved, and needs at least two entries within reach.
  int r = trackIndex;
  while (r == trackIndex) r = random().Range(0, count - 1);
  return r;
}

// Moves a pooled piece to pos and switches go off, bringing back the object switched off the time
// before. That one is switched on first, so if both are the same object it ends up off.
void GameManager::SetTrack(cs::GameObject* pos, cs::GameObject* go) {
  cs::GameObject* piece = nullptr;
  // In a pool of five whose last ordinary entry is 2, that piece swaps with entry 4 and becomes
  // the start.
  if (isFirstTime) {
    // The first piece is the last ordinary entry. It moves to the pool's last
    // place, which the draw never reaches: left where it was, the very next
    // draw could take it and pull the road from under the car.
    int first = -1;
    for (int i = 0; i < static_cast<int>(tracksToPool.size()); ++i)
      if (tracksToPool[i] && !tracksToPool[i]->GetComponent<BossModeProperties>()) first = i;
    if (first >= 0) {
      std::swap(tracksToPool[first], tracksToPool.back());
      piece = tracksToPool.back().Get();
    } else if (!tracksToPool.empty()) {
      cs::Log::Error("the endless pool of {} pieces holds no ordinary piece to start on",
                     tracksToPool.size());
    }
    isFirstTime = false;
  } else if (!tracksToPool.empty()) {
    trackIndex = RandomTrack();
    piece = tracksToPool[trackIndex].Get();
  }
  newTrack = piece;
  if (!piece) return;
  // SetBossModeProperties leads back to SetBossMode, which replaces currentTime, so the event must
  // follow it to report the section's budget. The first ordinary piece after a section restores
  // the main clock.
  if (auto* boss = piece->GetComponent<BossModeProperties>()) {
    boss->SetBossModeProperties();
    if (uiManager) StartCoroutine(uiManager->ShowBossModeText());
    Emit("boss_section",
         {{"kind", std::string(bossMode == BossMode::Bridges ? "bridge" : "ramp_jump")},
          {"budget", static_cast<double>(currentTime)}});
  } else if (shouldStartBossMode) {
    shouldStartBossMode = false;
    currentTime = tempCurrentTime;
  }
  spawnedTrack = piece->GetComponentInChildren<SpawnNextTrackEvent>(true);
  if (spawnedTrack && spawnedTrack->checkPoint) currentCheckPoint = spawnedTrack->checkPoint;
  if (previousTrack) previousTrack->SetActive(true);
  if (go) {
    previousTrack = go;
    go->SetActive(false);
  }
  if (pos) piece->transform().SetPosition(pos->transform().position());
  piece->SetActive(true);
  // Measured from where the car is now, so progress starts afresh with the new piece.
  if (cs::GameObject* car = Car(); car && currentCheckPoint)
    distanceFromCheckPoint =
        CalculateDistance(car->transform().position(), currentCheckPoint->transform().position());
}

// With 42 seconds on the clock, a 10 second section sets it to 10 and saves 42. Another section
// straight after leaves the saved 42 alone, so the next ordinary piece still brings it back.
void GameManager::SetBossMode(BossMode mode, float timer) {
  bossMode = mode;
  // A section that starts while another runs keeps the main clock saved at
  // the first start: saving now would put the first section's remainder in
  // its place and lose the main clock.
  if (!shouldStartBossMode) tempCurrentTime = currentTime;
  currentTime = timer;
  shouldStartBossMode = true;
}

// Meant for a running section: at other times it overwrites the clock with whatever was saved
// last.
void GameManager::ResetBossModeValues() {
  shouldStartBossMode = false;
  currentTime = tempCurrentTime;
}

// Only raises the event; placing a piece is SetTrack's work.
void GameManager::CallNextTrackEvent() {
  spawnNextTrack.Invoke();
}

}  // namespace curbside
