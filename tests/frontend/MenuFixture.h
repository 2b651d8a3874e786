/*
 * Registers a scene builder that reads the fixture's settings, loads the scene on request and
 * gives tests counters over the recorded events. A test first fills the preferences and changes
 * the settings, then calls StartAds if it needs ads, then LoadMenu, which sets the menu pointer
 * that most helpers and tests work through. OpenCarScreen comes after that, because the car screen
 * is built hidden. Events are never cleared between loads, so the counts cover the whole test.
 */
#pragma once
// A small main menu built in code: the manager with its panels, a grid of
// level buttons, the car screen over a four-car roster and the sound
// controller; "GamePlay" is an empty stand-in. Preferences live in memory,
// the audio backend records, game events are recorded. StartAds adds an ad
// manager on a simulated network that fills at once.
#include <memory>
#include <string>
#include <vector>

#include "audio/SoundController.h"
#include "frontend/CarSelectionUI.h"
#include "frontend/LevelBtnController.h"
#include "frontend/MainMenuManager.h"
#include "frontend/MenuAutoplay.h"
#include "frontend/MenuRun.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/GameEvents.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PrefStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/AdsManager.h"
#include "support/EngineFixture.h"

namespace curbside::testing {

// The levels must be in ascending order, since the last one is taken as the highest: {2, 3, 4, 5}
// gives 5, and an empty list gives 0.
inline CarSelectionUI::CarDetails Car(std::string name, int price, std::vector<int> levels,
                                      int counter) {
  CarSelectionUI::CarDetails d;
  d.Name = std::move(name);
  d.Rank = "CLASS";
  d.price = price;
  d.recommendedLevels = std::move(levels);
  // Reads the list from d, because the parameter has just been moved from.
  d.recommendedForLevels = d.recommendedLevels.empty() ? 0 : d.recommendedLevels.back();
  d.fuelCapacity = "600";
  d.prefCounter = counter;
  return d;
}

class MenuFixture : public EngineFixture {
 protected:
  MenuFixture() : store_(cs::PrefStore::OpenInMemory()) {
    prefs().Install(store_.get());
    cs::AudioSystem::Install(engine);
    events().SetRecording(true);
    MenuRun::Of(engine).autoplayLevelsStarted = 0;
    // The builder captures the fixture and runs at each load, so it picks up settings as they
    // stand then, not as they were at construction.
    sceneManager().Register("MainMenu", 1, [this](cs::Scene& s) { Build(s); });
    sceneManager().Register("GamePlay", 2, [](cs::Scene& s) { s.CreateGameObject("Game"); });
  }
  // The store is a member and goes after this body, while the engine belongs to the base and goes
  // later still; without this the preferences would point at a destroyed store.
  ~MenuFixture() override { prefs().Install(nullptr); }

  // Builds the menu and runs its first frame (Start of everything active).
  void LoadMenu() {
    sceneManager().LoadScene("MainMenu");
    Step(kFrame);
    Step(kFrame);
    // Fetched anew on each load, as the previous pointer belongs to the scene just replaced.
    menu = MainMenuManager::instance(engine).Get();
  }
  // Shows the car screen and runs the frame in which it starts.
  void OpenCarScreen() {
    menu->NextFromLevelSelection(true);
    Step(kFrame);
  }

  // An ad manager whose request sequence has finished and whose ads are in.
  void StartAds() {
    cs::SimulatedAdNetwork::Settings s;
    // Kept short so that tests can step through a whole video: a rewarded one lasts 2 s, and the
    // next needs 0.5 s to load.
    s.latencySeconds = 0.5f;
    s.interstitialSeconds = 1.0f;
    s.rewardedSeconds = 2.0f;
    cs::SimulatedAdNetwork::Install(engine, s);
    ads = AdsManager::CreateIn(activeScene());
    Step(kFrame);
    // Far longer than the 0.5 s latency, so the first ads have arrived when StartAds returns.
    StepSeconds(3.5);
  }

  // With no key, every event of the type counts. With a key, an event counts only if it has that
  // key, the value is a string and the two are equal; a number under the key is passed over, not
  // converted.
  int Count(const std::string& type, const std::string& key = {},
            const std::string& value = {}) const {
    int n = 0;
    for (auto& e : events().recorded()) {
      if (e.type != type) continue;
      if (key.empty()) {
        ++n;
        continue;
      }
      auto* v = e.Get(key);
      n += v && std::holds_alternative<std::string>(*v) && std::get<std::string>(*v) == value;
    }
    return n;
  }
  int Cues() const { return Count("sound", "clip", "button_click"); }
  int Loads(const std::string& scene) const { return Count("scene_loaded", "scene", scene); }
  int Placements(const std::string& name) const { return Count("ad_placement", "placement", name); }
  // A null reference counts as hidden, and hidden parents are ignored: a button on a closed panel
  // can still be Shown.
  bool Shown(const cs::Ref<cs::GameObject>& o) const { return o && o->activeSelf(); }
  bool Shown(const cs::Ref<cs::Button>& b) const { return b && b->gameObject().activeSelf(); }

  void Build(cs::Scene& s) {
    if (withSound) SoundController::CreateIn(s);
    auto* m = s.CreateGameObject("MainMenuManager")->AddComponent<MainMenuManager>();
    m->deletePrefs = deletePrefs;
    auto panel = [&](const char* name, bool shown) {
      auto* p = s.CreateGameObject(name);
      p->SetActive(shown);
      return p;
    };
    auto label = [&](const char* name, cs::GameObject* parent) {
      return s.CreateGameObject(name, &parent->transform())->AddComponent<cs::Text>();
    };
    m->mainMenuPanel = panel("MainPanel", true);
    m->levelSelectionParent = panel("LevelPanel", false);
    m->settingsPanel = panel("SettingsPanel", false);
    m->exitPanel = panel("ExitPanel", false);
    m->cashParent = panel("CashGroup", true);
    m->cashText = label("Cash", m->cashParent.Get());
    m->scoreText = label("Score", m->cashParent.Get());
    m->f1ForMainMenu = panel("F1Button", true);
    m->unlockCarText = panel("F1Notice", false);
    for (int i = 0; i < levelButtons; ++i) {
      auto* go = s.CreateGameObject("Level" + std::to_string(i + 1),
                                    &m->levelSelectionParent->transform());
      // The listener copies i, so each button keeps its own number after the loop. SelectLevel
      // counts from 1: the button at index 0 selects level 1, whatever number it displays.
      go->AddComponent<cs::Button>()->onClick.AddListener([m, i] { m->SelectLevel(i + 1); });
      auto* b = go->AddComponent<LevelBtnController>();
      b->levelNoToDisplay = levelNumbers.empty() ? i + 1 : levelNumbers[i];
      b->levelNoText = label("Caption", go);
      b->starsText = label("Stars", go);
      b->lockImage = s.CreateGameObject("Lock", &go->transform());
      b->selectedImage =
          s.CreateGameObject("Selected", &go->transform())->AddComponent<cs::Image>();
      b->selectedImage->SetEnabled(false);
      m->levelBtns.emplace_back(b);
    }
    auto* screen = panel("CarScreen", false);
    // The manager holds the screen's object and not its component, which is why cars() has to look
    // the component up.
    m->carSelectionUI = screen;
    auto* c = screen->AddComponent<CarSelectionUI>();
    c->carDetails = roster;
    for (auto& d : roster) {
      // One hidden model per roster entry, added in the same order, so that an index means the
      // same car in cars and in carDetails.
      auto* model = s.CreateGameObject("Model" + d.Name);
      model->SetActive(false);
      c->cars.emplace_back(model);
    }
    c->loadingScreen = s.CreateGameObject("Loading", &screen->transform());
    c->loadingScreen->SetActive(false);
    c->noCashPopupPanel = s.CreateGameObject("NoCash", &screen->transform());
    c->noCashPopupPanel->SetActive(false);
    c->carRecommendationPopup = s.CreateGameObject("Warning", &screen->transform());
    c->carRecommendationPopup->SetActive(false);
    c->carName = label("Name", screen);
    c->carRank = label("Rank", screen);
    c->carAcceleration = label("Acceleration", screen);
    c->carHandling = label("Handling", screen);
    c->carPrice = label("Price", screen);
    // The fuel figure goes into the field named carBrakes, hence the label's name.
    c->carBrakes = label("Fuel", screen);
    c->cashText = label("CarCash", screen);
    c->popUpHeadingText = label("Heading", c->noCashPopupPanel.Get());
    c->popUpDetailsText = label("Details", c->noCashPopupPanel.Get());
    c->buyButton = s.CreateGameObject("Buy", &screen->transform())->AddComponent<cs::Button>();
    c->selectButton =
        s.CreateGameObject("Select", &screen->transform())->AddComponent<cs::Button>();
    c->selectButtonText = label("SelectCaption", &c->selectButton->gameObject());
    c->selectButtonText->text = "Select";
  }

  // Needs a LoadMenu first: until then menu is null.
  CarSelectionUI* cars() const { return menu->carSelectionUI->GetComponent<CarSelectionUI>(); }

  // Scene settings a test may change before LoadMenu.
  int levelButtons = 6;
  std::vector<int> levelNumbers;  // each button's levelNoToDisplay; empty: 1, 2, 3...
  bool deletePrefs = false;
  bool withSound = true;
  // Each car's last argument equals its position here, so a changed roster should keep the two in
  // step. The first two cost nothing, and Runner is recommended for no level.
  std::vector<CarSelectionUI::CarDetails> roster{
      Car("Runner", 0, {}, 0), Car("Hatch", 0, {1, 2, 3}, 1), Car("Sedan", 3000, {2, 3, 4, 5}, 2),
      Car("F1", 40000, {9, 10}, 3)};

  MainMenuManager* menu = nullptr;
  AdsManager* ads = nullptr;
  std::unique_ptr<cs::PrefStore> store_;
};

}  // namespace curbside::testing
