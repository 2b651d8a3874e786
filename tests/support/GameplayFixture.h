/*
 * Builds a playable scene without scene files, so tests can drive the game manager and HUD
 * directly. A test first changes any scene settings, then calls LoadGameplay, which registers
 * Build as the scene's builder, steps the frame that loads it and fills gm and ui. SkipCountdown
 * can then step on to the running game. The recorded events and the in-memory preferences belong
 * to the one fixture and last for one test.
 */
#pragma once
// A small gameplay scene built in code: ten level objects with start and end
// markers, three cars, the HUD's labels, images, buttons and panels, the
// player's controls, and the game manager wired to them. Preferences live in
// memory. Physics-free: the tests call the manager's operations the way the
// car's contacts would.
#include <memory>
#include <string>

#include "gameplay/CarControls.h"
#include "gameplay/GameManager.h"
#include "gameplay/Level.h"
#include "gameplay/PlayerController.h"
#include "hud/UIManager.h"
#include "platform/engine/GameEvents.h"
#include "platform/engine/SceneManager.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PrefStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"

namespace curbside::testing {

class GameplayFixture : public EngineFixture {
 protected:
  // The base constructor has already built the engine, so prefs() and events() work here. The
  // store goes in before the first SetInt, so that the value lands in it.
  GameplayFixture() : store_(cs::PrefStore::OpenInMemory()) {
    prefs().Install(store_.get());
    // Most tests drive a recommended car; the pop-up tests remove this.
    prefs().SetInt("CarRecommended", 1);
    // CountEvents reads this recording, so it has to be on before the scene loads for events sent
    // during loading to be counted.
    events().SetRecording(true);
  }
  // The preferences were handed a raw pointer to store_. This body runs before store_ is
  // destroyed, and the engine goes later still, so uninstalling here keeps the engine from holding
  // a dead pointer while it shuts down.
  ~GameplayFixture() override { prefs().Install(nullptr); }

  // Builds the scene and runs the frame that loads it.
  void LoadGameplay() {
    // Build runs when the scene loads, not here, and reads the settings through the captured this.
    sceneManager().Register("GamePlay", 2, [this](cs::Scene& s) { Build(s); });
    sceneManager().Register("MainMenu", 1, [](cs::Scene& s) { s.CreateGameObject("Menu"); });
    sceneManager().LoadScene("GamePlay");
    Step(kFrame);
    // Looked up only after the step, once the scene's objects exist.
    gm = GameManager::instance(engine).Get();
    ui = FindObjectOfType<UIManager>();
  }

  // Runs frames until the countdown has ended, closing the car
  // recommendation pop-up if it comes up.
  void SkipCountdown() {
    // Gives up after 600 frames, which is 10 seconds at 60 frames per second, without reporting
    // it; a test that depends on the start should check isGameStarted. Needs LoadGameplay first,
    // as gm and ui are dereferenced.
    for (int i = 0; i < 600 && !gm->isGameStarted; ++i) {
      if (ui->carRecommendationPopup->activeSelf()) ui->ContinueBtn();
      Step(kFrame);
    }
  }

  // Puts a component of any type T on a new object of its own; without a parent the object is
  // created with a null parent transform.
  template <typename T>
  T* Label(cs::Scene& s, const std::string& name, cs::GameObject* parent = nullptr) {
    auto* go = s.CreateGameObject(name, parent ? &parent->transform() : nullptr);
    return go->AddComponent<T>();
  }

  std::string TextOf(const cs::Ref<cs::Text>& t) const { return t ? t->text : "<none>"; }

  int CountEvents(const std::string& type) const {
    int n = 0;
    for (auto& e : events().recorded()) n += e.type == type;
    return n;
  }

  // Order matters: the panels come first because later labels and buttons take them as parents
  // through the HUD's fields.
  void Build(cs::Scene& s) {
    auto* uiRoot = s.CreateGameObject("HUD");
    auto* u = uiRoot->AddComponent<UIManager>();
    auto panel = [&](const char* name, bool shown) {
      auto* p = s.CreateGameObject(name, &uiRoot->transform());
      p->SetActive(shown);
      return p;
    };
    u->BtnsPanel = panel("BtnsPanel", true);
    u->pausePanel = panel("PausePanel", false);
    u->gameOverPanel = panel("GameOverPanel", false);
    u->levelClearPanel = panel("LevelClearPanel", false);
    u->bossModeObject = panel("BossBanner", false);
    u->carRecommendationPopup = panel("CarPopup", false);
    u->motivationParent = panel("Motivation", false);
    u->checkPointTextParent = panel("MessageLine", false);
    auto* scoreGroup = panel("ScoreGroup", true);
    u->StartTimer = Label<cs::Text>(s, "StartTimer", uiRoot);
    u->finalHighScoreText = Label<cs::Text>(s, "FinalHighScore", u->gameOverPanel.Get());
    // Hidden by its own flag as well as by its panel, so showing the panel leaves it inactive.
    u->finalHighScoreText->gameObject().SetActive(false);
    u->motivationMessageText = Label<cs::Text>(s, "MotivationText", u->motivationParent.Get());
    u->checkPointReachedText = Label<cs::Text>(s, "MessageText", u->checkPointTextParent.Get());
    u->raceTimerText = Label<cs::Text>(s, "RaceTimer", uiRoot);
    u->highScoreText = Label<cs::Text>(s, "Score", scoreGroup);
    u->coinsEarned = Label<cs::Text>(s, "CoinsEarned", u->levelClearPanel.Get());
    u->watchVideoTimer = Label<cs::Text>(s, "WatchVideoTimer", u->gameOverPanel.Get());
    u->barFillImage = Label<cs::Image>(s, "ProgressFill", uiRoot);
    u->fuelImage = Label<cs::Image>(s, "FuelGauge", uiRoot);
    u->watchVideoBtn = Label<cs::Button>(s, "WatchVideo", u->gameOverPanel.Get());
    u->homeBtn = Label<cs::Button>(s, "Home", u->gameOverPanel.Get());
    u->replayBtn = Label<cs::Button>(s, "Replay", u->gameOverPanel.Get());
    u->levelOverWatchVideoBtn = Label<cs::Button>(s, "SkipLevelFailed", u->gameOverPanel.Get());
    u->pauseWatchVideoBtn = Label<cs::Button>(s, "SkipLevelPause", u->pausePanel.Get());
    u->doubleRewardBtn = Label<cs::Button>(s, "DoubleCash", u->levelClearPanel.Get());
    u->textMessages = motivation;
    for (int i = 0; i < 5; ++i) {
      auto* star =
          s.CreateGameObject("Star" + std::to_string(i + 1), &u->levelClearPanel->transform());
      star->SetActive(false);
      u->levelCompleteStars.emplace_back(star);
    }

    auto* managerObject = s.CreateGameObject("GameManager");
    auto* m = managerObject->AddComponent<GameManager>();
    m->uiManager = u;
    // One CarControls serves the manager, the HUD and the tests, so input set through controls
    // reaches both.
    controls = managerObject->AddComponent<CarControls>();
    m->controls = controls;
    u->controls = controls;
    m->testingCar = testingCar;
    m->carValue = carValue;
    for (int i = 0; i < 10; ++i) {
      auto* level = s.CreateGameObject("Level" + std::to_string(i + 1));
      level->SetActive(false);
      auto* l = level->AddComponent<Level>();
      l->time = levelTime;
      // Rewards differ by level, from 500 for Level1 to 1400 for Level10, so a test can tell which
      // level paid out.
      l->coinReward = 500 + 100 * i;
      auto* start = s.CreateGameObject("Start", &level->transform());
      start->transform().SetLocalPosition({0, 0.5f, 0});
      start->transform().SetLocalEulerAngles({0, 90, 0});
      auto* end = s.CreateGameObject("End", &level->transform());
      end->transform().SetLocalPosition({0, 0, 200});
      l->vehiclePos = start;
      l->endingPos = end;
      // Names count from one but the list from zero: Level1 is at index 0. Cars below are named by
      // their index.
      m->LevelList.emplace_back(level);
    }
    for (int i = 0; i < 3; ++i) {
      auto* car = s.CreateGameObject("Car" + std::to_string(i));
      car->SetActive(false);
      car->tag = "Player";
      car->AddComponent<PlayerController>()->fuelRange = fuelRange;
      m->CarsList.emplace_back(car);
    }
    // Stands outside the levels, so it stays active while they are all inactive.
    auto* endlessStart = s.CreateGameObject("EndlessStart");
    endlessStart->transform().SetPosition({0, 0, -50});
    m->startingPointEndless = endlessStart;
  }

  // Scene settings a test may change before LoadGameplay.
  float levelTime = 100.0f;
  // Build copies this into each car; changing it after loading leaves the built cars as they are.
  float fuelRange = 100.0f;
  bool testingCar = false;
  int carValue = 0;
  std::vector<std::string> motivation{"Great!", "Keep going!", "Never shown"};

  // Null until LoadGameplay sets them. A later reload of the scene runs Build again and renews
  // controls, but not gm or ui.
  GameManager* gm = nullptr;
  UIManager* ui = nullptr;
  CarControls* controls = nullptr;

 private:
  std::unique_ptr<cs::PrefStore> store_;
};

}  // namespace curbside::testing
