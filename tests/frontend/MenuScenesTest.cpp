// The shipped "Splash" and "MainMenu" scenes: the road into play pressed by
// screen position, the roster shared with the gameplay scene, and the menu
// half of --autoplay. "GamePlay" is an empty stand-in.
#include <algorithm>
#include <memory>
#include <string>

#include "core/Constants.h"
#include "core/GameIdentity.h"
#include "core/PrefKeys.h"
#include "frontend/CarSelectionUI.h"
#include "frontend/MainMenuManager.h"
#include "frontend/MenuAutoplay.h"
#include "frontend/MenuRun.h"
#include "frontend/MissionAutoplay.h"
#include "frontend/VehicleSettings.h"
#include "gameplay/data/RosterDataLoader.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Application.h"
#include "platform/engine/DataRoot.h"
#include "platform/engine/DiskFileSource.h"
#include "platform/engine/GameEvents.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PrefStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiServer.h"
#include "scenes/DialogBoxTemplate.h"
#include "scenes/GamePlayScene.h"
#include "scenes/RunOptions.h"
#include "scenes/SceneRegistry.h"
#include "scenes/UiFactory.h"
#include "support/EngineFixture.h"

namespace curbside {
namespace {

class MenuScenesTest : public testing::EngineFixture {
 protected:
  MenuScenesTest() : store_(cs::PrefStore::OpenInMemory()) {
    prefs().Install(store_.get());
    // The intro has been seen: these tests press the menu itself (the
    // intro's own tests play it).
    prefs().SetInt(prefkeys::kVideoPlayCounter, 1);
    cs::AudioSystem::Install(engine);
    events().SetRecording(true);
    MenuRun::Of(engine).autoplayLevelsStarted = 0;
    MenuRun::Of(engine).missionAutoplayFinished = false;
    SceneRegistry::RegisterAll(engine);
    sceneManager().Register("GamePlay", 2, [](cs::Scene& s) { s.CreateGameObject("Game"); });
  }
  ~MenuScenesTest() override {
    RunOptions::Of(engine).autoplay = RunOptions::Autoplay::Off;
    prefs().Install(nullptr);
  }

  void Open(const char* scene) {
    sceneManager().LoadScene(scene);
    Step(kFrame);
    Step(kFrame);
    ASSERT_TRUE(sceneManager().lastBuildError().empty()) << sceneManager().lastBuildError();
  }
  // Runs frames until `scene` is active, at most `seconds` of them.
  bool RunUntil(const std::string& scene, double seconds = 30.0) {
    for (int i = 0; i < seconds * 60 && activeScene().name() != scene; ++i) Step(kFrame);
    return activeScene().name() == scene;
  }
  // Presses the middle of the named element with the pointer, as a mouse would.
  void Tap(const char* name) {
    cs::GameObject* go = Find(name);
    ASSERT_NE(go, nullptr) << name;
    auto* rt = go->GetComponent<cs::RectTransform>();
    const glm::vec2 at = rt->screenRect().center();
    auto& events = cs::EventSystem::Ensure(engine);
    // The top element there is the control or a part of it (its caption).
    cs::GameObject* top = events.RaycastTop(at);
    while (top && top != go && top->transform().parent())
      top = &top->transform().parent()->gameObject();
    ASSERT_EQ(top, go) << name << " is covered";
    events.Tap(at);
    Step(kFrame);
  }
  void Autoplay() { RunOptions::Of(engine).autoplay = RunOptions::Autoplay::Drive; }
  CarSelectionUI* Cars() {
    return MainMenuManager::instance(engine)->carSelectionUI->GetComponent<CarSelectionUI>();
  }

  std::unique_ptr<cs::PrefStore> store_;
};

TEST_F(MenuScenesTest, TheSplashStaysLongEnoughToReadThenGoesToTheMenuByItself) {
  Open("Splash");
  EXPECT_FALSE(RunUntil("MainMenu", 2.3)) << "the title stays up about 2.5 s";
  EXPECT_TRUE(RunUntil("MainMenu", 0.5));
}

TEST_F(MenuScenesTest, AMouseAloneTakesTheMenuIntoTheFirstLevel) {
  Open("MainMenu");
  Tap("PlayButton");
  Tap("Level1");
  EXPECT_EQ(prefs().GetInt(prefkeys::kSelectedLevel), 1);
  Tap("LevelNextButton");
  EXPECT_EQ(Cars()->index, 1) << "the car screen opens on the selected car";
  Tap("SelectButton");
  Tap("CarPlayButton");
  EXPECT_EQ(activeScene().name(), "MainMenu") << "the steering chooser comes first";
  Tap("SteeringButtons");
  EXPECT_EQ(activeScene().name(), "GamePlay");
  EXPECT_EQ(Constants::GetVehicleControl(prefs()), "buttons");
  EXPECT_EQ(prefs().GetInt(prefkeys::kMode), prefkeys::kModeLevels);
  EXPECT_EQ(prefs().GetInt(prefkeys::kSelectedVehicle), 1);
  EXPECT_EQ(prefs().GetInt(prefkeys::kCarRecommended), 1);
}

// While the steering chooser is up, its shade lies over everything else on
// the car screen: a press there reaches no control behind it.
TEST_F(MenuScenesTest, TheSteeringChoosersShadeCoversTheWholeCarScreen) {
  Open("MainMenu");
  Tap("PlayButton");
  Tap("Level1");
  Tap("LevelNextButton");
  Tap("CarPlayButton");
  cs::GameObject* chooser = Find("SteeringChooser");
  ASSERT_NE(chooser, nullptr);
  ASSERT_TRUE(chooser->activeInHierarchy());
  auto& events = cs::EventSystem::Ensure(engine);
  for (const char* name : {"CarPlayButton", "NextCar", "StickersCaption", "Sticker0", "Sticker3"}) {
    cs::GameObject* go = Find(name);
    ASSERT_NE(go, nullptr) << name;
    const cs::GameObject* top =
        events.RaycastTop(go->GetComponent<cs::RectTransform>()->screenRect().center());
    ASSERT_NE(top, nullptr) << name;
    EXPECT_TRUE(top == chooser || top->transform().IsChildOf(chooser->transform()))
        << name << " is on top: " << top->name;
  }
}

// Score, cash and the car screen's STICKERS row stay clear of the top banner
// (320 x 50 dp, centred; a dp is a pixel at the desktop's 160 dpi) on a wide
// and on a tall screen, and on screen.
TEST_F(MenuScenesTest, TheTopRowsStayClearOfTheTopBannerOnEveryScreen) {
  Open("MainMenu");
  cs::GameObject* canvas = Find("MenuCanvas");
  ASSERT_NE(canvas, nullptr);
  for (const glm::vec2 screen : {glm::vec2(1280, 720), glm::vec2(500, 700), glm::vec2(720, 1280),
                                 glm::vec2(960, 720), glm::vec2(1280, 720)}) {
    SCOPED_TRACE(std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
    cs::UiServer::Of(engine).SetScreenSize(screen);
    Step(kFrame);
    const cs::Rect banner{{screen.x * 0.5f - 160.0f, screen.y - 50.0f}, {320.0f, 50.0f}};
    for (const char* name : {"ScoreGroup", "CashGroup", "CarSelection/StickersCaption",
                             "CarSelection/Sticker0", "CarSelection/Sticker3"}) {
      const cs::Transform* t = canvas->transform().Find(name);  // the car screen is hidden
      ASSERT_NE(t, nullptr) << name;
      const cs::Rect r = t->gameObject().GetComponent<cs::RectTransform>()->screenRect();
      EXPECT_GE(r.min.x, 0.0f) << name;
      EXPECT_LE(r.max().x, screen.x) << name;
      EXPECT_LE(r.max().y, screen.y) << name;
      const bool apart = r.max().x <= banner.min.x || banner.max().x <= r.min.x ||
                         r.max().y <= banner.min.y || banner.max().y <= r.min.y;
      EXPECT_TRUE(apart) << name << " lies under the banner";
    }
  }
  cs::UiServer::Of(engine).SetScreenSize({1280, 720});
}

TEST_F(MenuScenesTest, LockedGridLevelsIgnoreTheMouse) {
  Open("MainMenu");
  Tap("PlayButton");
  cs::GameObject* level2 = Find("Level2");
  const glm::vec2 at = level2->GetComponent<cs::RectTransform>()->screenRect().center();
  cs::EventSystem::Ensure(engine).Tap(at);
  Step(kFrame);
  EXPECT_EQ(prefs().GetInt(prefkeys::kSelectedLevel), 1);
}

TEST_F(MenuScenesTest, TheCarScreenShowsTheGameplayRosterInCarNumberOrder) {
  Open("MainMenu");
  const RosterData roster = RosterDataLoader::Load(
      cs::DiskFileSource(), RosterDataLoader::PathFor(GameIdentity::DataPath()));
  const auto& details = Cars()->carDetails;
  ASSERT_EQ(details.size(), roster.cars.size());
  ASSERT_EQ(Cars()->cars.size(), roster.cars.size());
  for (std::size_t i = 0; i < details.size(); ++i) {
    EXPECT_EQ(details[i].prefCounter, static_cast<int>(i));
    EXPECT_EQ(details[i].Name, roster.cars[i].name);
    EXPECT_EQ(details[i].price, roster.cars[i].price);
    // Recommended for every level up to the highest the roster names.
    const int highest = roster.cars[i].recommended.empty() ? 0 : roster.cars[i].recommended.back();
    EXPECT_EQ(details[i].recommendedForLevels, highest);
    for (int level = 1; level <= 10; ++level)
      EXPECT_EQ(details[i].IsRecommendedFor(level), level <= highest);
  }
}

TEST_F(MenuScenesTest, AutoplayRunsFromTheSplashIntoTheFirstLevel) {
  Autoplay();
  Open("Splash");
  ASSERT_TRUE(RunUntil("GamePlay"));
  EXPECT_EQ(prefs().GetInt(prefkeys::kMode), prefkeys::kModeLevels);
  EXPECT_EQ(prefs().GetInt(prefkeys::kSelectedLevel), 1);
  EXPECT_EQ(prefs().GetInt(prefkeys::kSelectedVehicle), 1);
  EXPECT_EQ(prefs().GetInt(prefkeys::kCarRecommended), 1);
  EXPECT_TRUE(prefs().HasKey(prefkeys::kVehicleControl));
  EXPECT_EQ(MenuRun::Of(engine).autoplayLevelsStarted, 1);
}

TEST_F(MenuScenesTest, AutoplayBuysTheDearestAffordableCarThatSuitsTheHighestLevel) {
  prefs().SetInt(prefkeys::kCurrentLevel, 5);
  Constants::SetTotalCash(prefs(),
                          8000);  // the Sedan (3000) and the Pickup (7500) both suit level 5
  Autoplay();
  Open("MainMenu");
  ASSERT_TRUE(RunUntil("GamePlay"));
  EXPECT_EQ(prefs().GetInt(prefkeys::kSelectedLevel), 5);
  EXPECT_EQ(prefs().GetInt(prefkeys::kSelectedVehicle), 3) << "the Pickup";
  EXPECT_EQ(Constants::GetTotalCash(prefs()), 500);
  EXPECT_EQ(prefs().GetInt(prefkeys::kCarRecommended), 1);
}

TEST_F(MenuScenesTest, AutoplayEndsTheRunBackInTheMenuOnceEveryLevelIsDone) {
  prefs().SetInt(prefkeys::kCurrentLevel, 11);
  Autoplay();
  MenuRun::Of(engine).autoplayLevelsStarted = 1;       // it played the last level
  MenuRun::Of(engine).missionAutoplayFinished = true;  // and has been to the mission menu
  Open("MainMenu");
  StepSeconds(2.0);
  EXPECT_TRUE(application().quitRequested());
  EXPECT_EQ(activeScene().name(), "MainMenu");
}

TEST_F(MenuScenesTest, AutoplayShopsInTheMissionMenuBeforeItEndsTheRun) {
  // The missions are played in the real gameplay scene.
  sceneManager().Register("GamePlay", GamePlayScene::kBuildIndex, GamePlayScene::Build);
  prefs().SetInt(prefkeys::kCurrentLevel, 11);
  prefs().SetString(prefkeys::VehicleKey(2), prefkeys::kBought);
  Constants::SetTotalCash(prefs(), 100);
  Autoplay();
  MenuRun::Of(engine).autoplayLevelsStarted = 1;
  Open("MainMenu");
  ASSERT_TRUE(RunUntil("MissionMenu"));
  EXPECT_FALSE(application().quitRequested());
  // Level 1 of each mode is played on the way (each visit comes back).
  ASSERT_TRUE(RunUntil("MainMenu", 400.0));
  StepSeconds(2.0);
  EXPECT_TRUE(application().quitRequested());
  EXPECT_EQ(prefs().GetInt(prefkeys::MissionVehicleKey(1)), 1) << "the cheapest, 6";
  EXPECT_EQ(prefs().GetInt(prefkeys::ColorKey(0)), 1) << "the cheapest, 10";
  // Day 1's gift and the first free cash (100 each), then the three first
  // missions' fares with their tips (150, 120 + 130, 200), before the shopping.
  EXPECT_EQ(Constants::GetTotalCash(prefs()), 100 + 100 + 100 + 600 - 6 - 10);
  EXPECT_EQ(prefs().GetString(prefkeys::VehicleKey(2)), prefkeys::kBought);
  for (int mode = 1; mode <= 3; ++mode) {
    EXPECT_EQ(prefs().GetInt(prefkeys::MissionModeKey(mode)), 2) << "level 1 done opens level 2";
    EXPECT_GE(prefs().GetInt(prefkeys::MissionModeStarsKey(mode, 1)), 2);
  }
  auto* owned = events().summary().empty() ? nullptr : &events().summary();
  ASSERT_NE(owned, nullptr);
  bool sawCars = false;
  for (const auto& [key, value] : *owned)
    if (key == "cars_owned") {
      sawCars = true;
      EXPECT_EQ(std::get<std::string>(value), "2");
    }
  EXPECT_TRUE(sawCars);
}

TEST_F(MenuScenesTest, AutoplayStartingOnAFinishedStorePlaysTheLastLevel) {
  prefs().SetInt(prefkeys::kCurrentLevel, 11);
  Autoplay();
  Open("MainMenu");
  ASSERT_TRUE(RunUntil("GamePlay"));
  EXPECT_FALSE(application().quitRequested());
  EXPECT_EQ(prefs().GetInt(prefkeys::kSelectedLevel), 10);
}

TEST(MenuAutoplayChoiceTest, TheCarForALevelAndAWallet) {
  auto store = cs::PrefStore::OpenInMemory();
  cs::PlayerPrefs prefs;
  prefs.Install(store.get());
  auto car = [](const char* name, int price, std::vector<int> levels, int n) {
    CarSelectionUI::CarDetails d;
    d.Name = name;
    d.price = price;
    d.recommendedForLevels = levels.empty() ? 0 : levels.back();
    d.recommendedLevels = std::move(levels);
    d.prefCounter = n;
    return d;
  };
  const std::vector<CarSelectionUI::CarDetails> roster{
      car("Runner", 0, {}, 0), car("Hatch", 0, {1, 2, 3}, 1), car("Sedan", 3000, {2, 3, 4, 5}, 2),
      car("Pickup", 7500, {4, 5, 6, 7}, 3)};
  prefs.SetString(prefkeys::VehicleKey(1), prefkeys::kBought);
  const struct {
    int level, cash, car;
    bool sedanOwned;
  } cases[] = {
      {1, 0, 1, false},       // only the starter
      {2, 2999, 1, false},    // one short of the Sedan
      {2, 3000, 2, false},    // the Sedan, exactly affordable
      {5, 100000, 3, false},  // the dearest that suits
      {4, 0, 1, false},       // nothing suits and nothing affordable: the dearest owned
      {4, 0, 2, true},        // an owned car that suits costs nothing
      {6, 0, 2, true},        // nothing suits: the dearest owned
  };
  for (const auto& k : cases) {
    if (k.sedanOwned)
      prefs.SetString(prefkeys::VehicleKey(2), prefkeys::kBought);
    else
      prefs.DeleteKey(prefkeys::VehicleKey(2));
    EXPECT_EQ(MenuAutoplay::ChooseCar(prefs, roster, k.level, k.cash), k.car)
        << "level " << k.level << ", cash " << k.cash;
  }
  // At a level's end: the menu only when the next level wants another car.
  prefs.SetInt(prefkeys::kSelectedVehicle, 1);
  prefs.DeleteKey(prefkeys::VehicleKey(2));
  prefs.SetInt(prefkeys::kCurrentLevel, 3);
  EXPECT_FALSE(MenuAutoplay::WantsMenu(prefs, roster, 10)) << "no cash: the Hatch again";
  Constants::SetTotalCash(prefs, 3000);
  EXPECT_TRUE(MenuAutoplay::WantsMenu(prefs, roster, 10)) << "the Sedan is affordable";
  prefs.SetInt(prefkeys::kCurrentLevel, 11);
  EXPECT_FALSE(MenuAutoplay::WantsMenu(prefs, roster, 10)) << "Next goes to the menu anyway";
  prefs.Install(nullptr);
}

// Every two-button question asks the same way: the confirming answer on
// the right in green, the declining one on the left in grey.
TEST_F(MenuScenesTest, EveryQuestionHasItsYesOnTheRightInGreenAndItsNoOnTheLeftInGrey) {
  struct Case {
    const char* scene;
    const char* yes;
    const char* no;
  };
  const Case cases[] = {{"MainMenu", "YesExit", "NoExit"},
                        {"MissionMenu", "QuitYes", "QuitNo"},
                        {"MissionMenu", "PurchaseYes", "PurchaseNo"},
                        {"", "PositiveButton", "NegativeButton"}};
  const glm::vec4 green = UiFactory::kAnswerYes, grey = UiFactory::kAnswerNo;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " " + c.yes);
    if (*c.scene) {
      Open(c.scene);
    } else {
      Instantiate(DialogBoxTemplate::Prefab());  // the prompts' dialog
      Step(kFrame);
    }
    cs::Button *yes = nullptr, *no = nullptr;
    for (cs::Button* b : FindObjectsOfType<cs::Button>(true)) {
      if (b->gameObject().name == c.yes) yes = b;
      if (b->gameObject().name == c.no) no = b;
    }
    ASSERT_NE(yes, nullptr);
    ASSERT_NE(no, nullptr);
    EXPECT_GT(yes->gameObject().GetComponent<cs::RectTransform>()->anchoredPosition().x,
              no->gameObject().GetComponent<cs::RectTransform>()->anchoredPosition().x);
    EXPECT_EQ(yes->gameObject().GetComponent<cs::Image>()->color, green);
    EXPECT_EQ(no->gameObject().GetComponent<cs::Image>()->color, grey);
  }
}

// A phone held upright: the main menu's labels stay readable (at least
// 12 px; they were about 8) and the showcase car turns in view above the
// panel; turned back, both return to their landscape places.
TEST_F(MenuScenesTest, UprightTheMainMenuIsReadableAndItsShowroomHasItsCar) {
  Open("MainMenu");
  cs::GameObject* panel = Find("MainMenuPanel");
  cs::GameObject* podium = Find("ShowcasePodium");
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(podium, nullptr);
  auto smallestLabel = [&] {
    float smallest = 1e9f;
    for (cs::Text* t : panel->GetComponentsInChildren<cs::Text>()) {
      const cs::Rect screen = t->gameObject().GetComponent<cs::RectTransform>()->screenRect();
      const float local = t->gameObject().GetComponent<cs::RectTransform>()->rect().size.y;
      smallest = std::min(smallest, static_cast<float>(t->fontSize) * screen.size.y / local);
    }
    return smallest;
  };
  const float wide = smallestLabel();
  cs::UiServer::Of(engine).SetScreenSize({500, 700});
  StepFrames(2);
  EXPECT_GE(smallestLabel(), 12.0f);
  EXPECT_NEAR(podium->transform().position().x, 0.8f, 0.01f) << "in the middle of the view";
  cs::UiServer::Of(engine).SetScreenSize({1280, 720});
  StepFrames(2);
  EXPECT_NEAR(smallestLabel(), wide, 0.01f);
  EXPECT_NEAR(podium->transform().position().x, -7.8f, 0.01f);
}

}  // namespace
}  // namespace curbside
