#pragma once
// The game in progress in the gameplay scene: reads the stored choice (mode,
// level, car), sets the level and the car up, runs the clock and the fuel
// gauge every frame, reacts to what the car reports, decides completion and
// failure, awards stars and cash, unlocks the next level and respawns the car
// after a rewarded video. Also streams the endless track. Lives as long as
// its scene; `instance` publishes the live one.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace cs {
class Engine;
class FollowCamera;
class PlayerPrefs;
}  // namespace cs

namespace curbside {

class CarControls;
class Level;
class LevelHud;
class MissionJob;
class PlayerController;
class SpawnNextTrackEvent;

class GameManager : public cs::Component {
 public:
  enum class GameMode { Endless = 0, Normal = 1 };
  enum class BossMode { Bridges = 0, RampJumps = 1 };
  using SpawnNextTrack = cs::Event<>;

  // --- Tunable per scene object ---
  std::vector<cs::Ref<cs::GameObject>> CarsList;
  std::vector<cs::Ref<cs::GameObject>> LevelList;
  cs::Ref<PlayerController> playerController;
  cs::Ref<cs::FollowCamera> cam;
  cs::Ref<Level> currlevel;
  // The level's heads-up display (none in a test without one).
  cs::Ref<LevelHud> uiManager;
  // The player's controls: fuel drains while their accelerator is held.
  cs::Ref<CarControls> controls;
  bool testingCar = false;
  // A taxi mission (set where the scene is built): LevelList holds only the
  // mission course and CarsList only the mission vehicle; the job decides
  // completion and grades the stars, and the results go to the mission
  // records instead of the level grid's ("CurrentLevel" stays).
  cs::Ref<MissionJob> mission;

  // --- Runtime ---
  bool isGameComplete = false;
  bool isGameOver = false;
  bool isGameStarted = false;
  int coinsToReward = 0;
  cs::Ref<cs::GameObject> currentCheckPoint;
  int levelNo = 0;
  int carValue = 0;

  // Endless track.
  std::vector<cs::Ref<cs::GameObject>> tracksToPool;
  int amountToPool = 10;
  std::vector<cs::Prefab> trackTemplates;
  cs::Ref<cs::GameObject> trackToInstantiate;

  float endlessRaceTimer = 40.0f;
  float currentTime = 0.0f;
  float barValue = 0.0f;
  float distanceFromCheckPoint = 0.0f;
  float fuelValue = 100.0f;
  bool isFuelEmpty = false;
  // Endless: the car fell off the track (off a bridge's deck, over a side):
  // it is more than `offTrackDrop` metres below the track's surface (the
  // height of `startingPointEndless`, where every piece's road runs). The
  // run fails at once; a rewarded continue clears it.
  bool isOffTrack = false;
  float offTrackDrop = 3.0f;
  // Fuel used per running frame while the controls' accelerator is held.
  float fuelValToDecrement = 0.4f;
  int temp = 0;
  bool shouldStartBossMode = false;
  SpawnNextTrack spawnNextTrack;
  GameMode ModeName = GameMode::Normal;
  BossMode bossMode = BossMode::Bridges;
  cs::Ref<cs::GameObject> startingPointEndless;
  cs::Ref<cs::GameObject> trackStartingPoint;
  int trackIndex = 0;
  cs::Ref<SpawnNextTrackEvent> spawnedTrack;
  bool isFirstTime = true;
  cs::Ref<cs::GameObject> newTrack;
  cs::Ref<cs::GameObject> previousTrack;
  float tempCurrentTime = 0.0f;
  float remainingDistance = 0.0f;
  cs::Ref<cs::GameObject> prevCheckPoint;
  cs::Ref<cs::GameObject> prevCan;
  int CarIndex = 0;
  glm::vec3 respawnPoint{0.0f};
  float remainingTime = 0.0f;
  int starCount = 0;
  float minutes = 0.0f;
  float seconds = 0.0f;

  // The engine's live manager (kept by the engine: cs::InstanceSlot), or
  // empty.
  static cs::Ref<GameManager>& instance(cs::Engine& engine);

  // Lifecycle.
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // Set-up steps.
  void CarEnable();
  void CheckLevelToEnable();
  // The level number a load plays from a list of `levelCount` levels: the
  // stored "SelectedLevel" (default 1), brought into 1..count when it lies
  // outside (when the list is not empty). CheckLevelToEnable, the roster's
  // FetchLevelData and the scene builder (which level needs its course) all
  // read it here.
  static int LevelToPlay(cs::PlayerPrefs& prefs, int levelCount);
  void SetCarProperties();
  void SetLevelTimer();

  cs::Routine LevelComplete();
  cs::Routine LevelFail();
  void CallCheckPointReached(cs::GameObject* marker);
  void AddFuel(cs::GameObject* fuelCan);
  void RespawnCar();
  void RewardedVideoCB();
  // The level grid's record: the most stars a run of this level earned.
  void StoreBestStars();
  void UnlockLevel();
  void SetStarCount();
  int GetStarCount() const { return starCount; }
  void SetAudioListener(float volume);
  void SetFuelValue();
  void CalculateRemainingFuel();
  static float CalculateDistance(glm::vec3 a, glm::vec3 b);
  cs::Routine UpdateProgressBar();
  void SetScoreOnCheckPoint();

  int HighScore() const;
  void SetHighScore(int value);
  cs::GameObject* CurrentCheckPoint() const { return currentCheckPoint.Get(); }
  void SetCurrentCheckPoint(cs::GameObject* marker) { currentCheckPoint = marker; }
  bool ShouldStartBossMode() const { return shouldStartBossMode; }
  void SetShouldStartBossMode(bool v) { shouldStartBossMode = v; }

  // Endless track.
  void PoolObject();
  int RandomTrack();
  void SetTrack(cs::GameObject* pos, cs::GameObject* go);
  void SetBossMode(BossMode mode, float timer);
  void ResetBossModeValues();
  void CallNextTrackEvent();

  // The tank size of the chosen car (its PlayerController's fuelRange).
  float FuelRange() const;
  // The chosen car's root object.
  cs::GameObject* Car() const;

 private:
  void EmitOutcome(const std::string& outcome);
};

}  // namespace curbside
