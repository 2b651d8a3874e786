// The mission-mode menu as shipped ("MissionMenu"): the hub and its camera
// glide, the energy bar, the mission level screen, the vehicle and paint
// shop with its purchase dialog, and the dialogs; plus the parts on their
// own where a missing piece is the point.
#include <memory>
#include <string>

#include "audio/SoundController.h"
#include "core/Constants.h"
#include "core/PrefKeys.h"
#include "frontend/CarSelectionUI.h"
#include "frontend/DateText.h"
#include "frontend/EnergySystem.h"
#include "frontend/GenericPopUp.h"
#include "frontend/LevelSelection.h"
#include "frontend/MainMenuManager.h"
#include "frontend/MenuAutoplay.h"
#include "frontend/MenuRun.h"
#include "frontend/MissionAutoplay.h"
#include "frontend/PolicyPopUp.h"
#include "frontend/PolicyUI.h"
#include "frontend/PurchasingPopUp.h"
#include "frontend/QuitUIController.h"
#include "frontend/UIController.h"
#include "frontend/VehicleSelection.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameEvents.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/WallClock.h"
#include "platform/mesh/MeshRenderer.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PrefStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/SceneRegistry.h"
#include "support/EngineFixture.h"

namespace curbside {
namespace {

// Gives a test an in-memory preference store, event recording and zeroed run counters, then drives
// the menu by button name. The raw pointers below are filled by Open and OpenVehicles and belong
// to the scene loaded at that moment. A test that loads a scene again has to call these helpers
// again before it uses the pointers.
class MissionMenuTest : public testing::EngineFixture {
 protected:
  MissionMenuTest() : store_(cs::PrefStore::OpenInMemory()) {
    // The store goes in first, so whatever the later setup or a scene reads and writes lands in
    // memory.
    prefs().Install(store_.get());
    cs::AudioSystem::Install(engine);
    events().SetRecording(true);
    // MenuRun hangs on the engine rather than on a scene, so these counters outlive a scene
    // change. The privacy test counts enablings and needs a start from zero.
    MenuRun::Of(engine).policyPopUpEnablings = 0;
    MenuRun::Of(engine).missionAutoplayFinished = false;
    MenuRun::Of(engine).autoplayLevelsStarted = 0;
    SceneRegistry::RegisterAll(engine);
    sceneManager().Register("GamePlay", 2, [](cs::Scene& s) { s.CreateGameObject("Game"); });
  }
  // The store was handed over as a plain pointer, and store_ is destroyed right after this body,
  // before the base class. Taking it out here keeps the engine's own teardown from reaching a dead
  // store.
  ~MissionMenuTest() override { prefs().Install(nullptr); }

  // The shipped mission menu, started; the privacy pop-up agreed away
  // unless `keepPolicy`.
  void Open(bool keepPolicy = false) {
    // Written before the load, because the pop-up decides when its object is enabled, which
    // already happens in the first frame.
    if (!keepPolicy) prefs().SetFloat(prefkeys::kPolicyAgreed, 1.0f);
    sceneManager().LoadScene("MissionMenu");
    // Two frames are needed: the first builds and enables the scene, the second runs the
    // components' start. Values such as the wallet text are checked after the second.
    Step(kFrame);
    Step(kFrame);
    // A failed ASSERT leaves this helper but not the test that called it. The pointers then keep
    // their former values, null on a first call.
    ASSERT_TRUE(sceneManager().lastBuildError().empty());
    hub = FindObjectOfType<UIController>();
    levels = FindObjectOfType<LevelSelection>();
    energy = FindObjectOfType<EnergySystem>();
  }
  // Opens the vehicle screen through its hub button and runs its first frame.
  void OpenVehicles() {
    Press("VehiclesButton");
    Step(kFrame);
    vehicles = FindObjectOfType<VehicleSelection>();
    ASSERT_NE(vehicles, nullptr);
    // Taken from the screen's own field, not by a search of the scene, so it is the very dialog
    // that this screen opens.
    dialog = vehicles->purchasingPopUp->GetComponent<PurchasingPopUp>();
  }
  // Calls the button directly and runs no frame. It insists that the button is interactable but
  // does not look at what lies over it, so a test can press a button behind an open dialog. Tap is
  // the variant that respects covering.
  void Press(const char* name) {
    cs::GameObject* go = Find(name);
    ASSERT_NE(go, nullptr) << name;
    auto* b = go->GetComponent<cs::Button>();
    ASSERT_NE(b, nullptr) << name;
    ASSERT_TRUE(b->IsInteractable()) << name;
    b->Press();
  }
  // Presses the middle of the named element with the pointer, as a mouse would.
  void Tap(const char* name) {
    cs::GameObject* go = Find(name);
    ASSERT_NE(go, nullptr) << name;
    const glm::vec2 at = go->GetComponent<cs::RectTransform>()->screenRect().center();
    auto& events = cs::EventSystem::Ensure(engine);
    // The topmost hit may be a label or icon inside the button, so the loop climbs its parents
    // until it meets the named object. If it reaches a root first, or nothing was hit, top differs
    // from go and the check below fails.
    cs::GameObject* top = events.RaycastTop(at);
    while (top && top != go && top->transform().parent())
      top = &top->transform().parent()->gameObject();
    ASSERT_EQ(top, go) << name << " is covered";
    events.Tap(at);
    // The frame lets a tap that changes scene or opens a screen take effect before the next Tap
    // looks up its target.
    Step(kFrame);
  }
  // Counts from the start of the recording, which the constructor switched on, not from the last
  // call.
  int Count(const std::string& type) const {
    int n = 0;
    for (auto& e : events().recorded()) n += e.type == type;
    return n;
  }
  // Counts button clicks among the recorded sounds. The clip is read only once the type matches
  // and the field exists. The total runs from the start of the test, so callers take it before and
  // after an action and compare the difference.
  int Cues() const {
    int n = 0;
    for (auto& e : events().recorded()) {
      auto* clip = e.Get("clip");
      n += e.type == "sound" && clip && std::get<std::string>(*clip) == "button_click";
    }
    return n;
  }
  // Levels are numbered from 1 and the lists from 0, here and in StarsShown: level 1 is entry 0.
  const cs::Sprite& LookOf(int level) const {
    return levels->levelList[level - 1]->GetComponent<cs::Image>()->sprite;
  }
  int StarsShown(int level) const {
    int n = 0;
    for (auto& mark : levels->levelwiseStars[level - 1].totalStar) n += mark->activeSelf();
    return n;
  }

  std::unique_ptr<cs::PrefStore> store_;
  UIController* hub = nullptr;
  LevelSelection* levels = nullptr;
  EnergySystem* energy = nullptr;
  VehicleSelection* vehicles = nullptr;
  PurchasingPopUp* dialog = nullptr;
};

// --- Hub and energy ---------------------------------------------------------

TEST_F(MissionMenuTest, TheHubShowsWalletAndScoreAndResetsTheRunFlags) {
  // Stored before Open, since the hub fills its texts when it starts.
  Constants::SetTotalCash(prefs(), 1234);
  Constants::SetTotalScore(prefs(), 987);
  prefs().SetInt(prefkeys::kVideoPlayCounter, 1);
  prefs().SetInt(prefkeys::kIsPlayerDieOnce, 1);
  Open();
  EXPECT_EQ(hub->totalCash->text, "1234");
  EXPECT_EQ(hub->totalScore->text, "987");
  // The fallback of -1 tells a stored zero from an absent key, so the hub must really have written
  // the reset.
  EXPECT_EQ(prefs().GetInt(prefkeys::kVideoPlayCounter, -1), 0);
  EXPECT_EQ(prefs().GetInt(prefkeys::kIsPlayerDieOnce, -1), 0);
}

TEST_F(MissionMenuTest, TheEnergyBarFillsOnceItStartsAndShowsTheClampedFraction) {
  // Loads the scene by hand because Open runs both frames at once, and the state between enabling
  // and starting is what is checked first.
  sceneManager().LoadScene("MissionMenu");
  Step(kFrame);  // built and enabled: the store is empty
  energy = FindObjectOfType<EnergySystem>();
  EXPECT_FLOAT_EQ(energy->filler->fillAmount(), 0.0f);
  Step(kFrame);  // started
  EXPECT_FLOAT_EQ(prefs().GetFloat(prefkeys::kEnergy), 10.0f);
  EXPECT_FLOAT_EQ(energy->filler->fillAmount(), 1.0f);
  // The bar shows energy divided by 10. From 10, minus 3 gives 7 and a fill of 0.7; minus 10 more
  // would give -3 and is held at 0; plus 25 is held at 10.
  energy->UpdateEnergy(-3.0f);
  EXPECT_FLOAT_EQ(prefs().GetFloat(prefkeys::kEnergy), 7.0f);
  EXPECT_FLOAT_EQ(energy->filler->fillAmount(), 0.7f);
  energy->UpdateEnergy(-10.0f);
  EXPECT_FLOAT_EQ(prefs().GetFloat(prefkeys::kEnergy), 0.0f) << "never below empty";
  EXPECT_FLOAT_EQ(energy->filler->fillAmount(), 0.0f);
  energy->UpdateEnergy(25.0f);
  EXPECT_FLOAT_EQ(prefs().GetFloat(prefkeys::kEnergy), 10.0f) << "never above full";
  EXPECT_FLOAT_EQ(energy->filler->fillAmount(), 1.0f);
}

TEST_F(MissionMenuTest, TheCameraReachesTheMissionViewTwoSecondsAfterAModeButton) {
  Open();
  const glm::vec3 target = hub->Targetposition[1]->transform().position();
  Press("MissionMode1");
  // Ten frames in, the camera must still be more than one unit away, which rules out a jump. With
  // the next 110 that makes 120 frames, the two seconds of the test's name.
  StepFrames(10);
  EXPECT_GT(glm::distance(hub->CamPosition->transform().position(), target), 1.0f);
  StepFrames(110);
  EXPECT_LT(glm::distance(hub->CamPosition->transform().position(), target), 1e-4f);
  const glm::quat want = hub->Targetposition[1]->transform().rotation();
  // A quaternion and its negative describe the same rotation, hence the absolute value. The limit
  // of 0.9999 allows a difference of about 1.6 degrees.
  EXPECT_GT(std::abs(glm::dot(hub->CamPosition->transform().rotation(), want)), 0.9999f);
}

TEST_F(MissionMenuTest, ModeThreeHidesTheLevelObjectsAndModesOneAndTwoLeaveThem) {
  Open();
  Press("MissionMode2");
  for (auto& o : levels->Mylevelarray) EXPECT_TRUE(o->activeSelf());
  // The hub writes the chosen mode into the run state, where it outlives the scene.
  EXPECT_EQ(MenuRun::Of(engine).selectedMissionMode, 2);
  levels->BackBtnClicked();
  Press("MissionMode3");
  for (auto& o : levels->Mylevelarray) EXPECT_FALSE(o->activeSelf());
}

TEST_F(MissionMenuTest, FreeCashMakesOnePopUpAtATime) {
  Open();
  // An empty builder is enough, as only the number of instances matters. They are counted as
  // children of the hub's own object, so the hub must have no others.
  hub->freeCash = cs::Prefab{"FreeCash", [](cs::GameObject&) {}};
  hub->FreeCashBtnClicked();
  hub->FreeCashBtnClicked();
  Step(kFrame);
  EXPECT_EQ(hub->transform().childCount(), 1u);
  // Once the first pop-up is gone the hub has to allow another. A hub that merely remembered
  // having opened one would leave the count at 0 here.
  Destroy(hub->PopUpObj.Get());
  Step(kFrame);
  hub->FreeCashBtnClicked();
  Step(kFrame);
  EXPECT_EQ(hub->transform().childCount(), 1u);
  EXPECT_TRUE(hub->PopUpObj);
}

TEST_F(MissionMenuTest, TheMoreGamesButtonGoesThroughItsOneEntryPoint) {
  Open();
  cs::GameObject* screen = activeScene().CreateGameObject("MoreGames");
  screen->SetActive(false);
  // With an object assigned here the button switches that object on. The next test leaves the
  // field as the scene sets it, and the same button changes scene instead.
  hub->moreGames = screen;
  const int before = Cues();
  Press("MoreGamesButton");
  Step(kFrame);
  EXPECT_TRUE(screen->activeSelf());
  // Exactly one click sound: a handler wired twice, or a second cue further down the path, would
  // make it two.
  EXPECT_EQ(Cues(), before + 1);
}

TEST_F(MissionMenuTest, TheMoreGamesScreenOpensFromEitherMenuAndItsBackReturnsThere) {
  Open();
  Press("MoreGamesButton");
  Step(kFrame);
  EXPECT_EQ(activeScene().name(), "MoreGames");
  // The press is followed by one frame that changes the scene and another that starts it, and the
  // pattern repeats for the way back.
  Step(kFrame);
  Press("BackButton");
  Step(kFrame);
  EXPECT_EQ(activeScene().name(), "MissionMenu");
  Step(kFrame);  // the hub starts (and resets the intro counter)

  // Has to come after the hub's start just above, which puts this counter back to 0.
  prefs().SetInt(prefkeys::kVideoPlayCounter, 1);  // the main menu's intro seen
  sceneManager().LoadScene("MainMenu");
  Step(kFrame);
  Step(kFrame);
  Press("MoreGamesButton");
  Step(kFrame);
  EXPECT_EQ(activeScene().name(), "MoreGames");
  Step(kFrame);
  Press("BackButton");
  Step(kFrame);
  EXPECT_EQ(activeScene().name(), "MainMenu") << "not the menu that opened it earlier";
}

TEST_F(MissionMenuTest, TheMissionsButtonLeadsToTheHubAndItsButtonBack) {
  prefs().SetInt(prefkeys::kVideoPlayCounter, 1);  // the main menu's intro seen
  sceneManager().LoadScene("MainMenu");
  Step(kFrame);
  Step(kFrame);
  Press("MissionsButton");
  Step(kFrame);
  EXPECT_EQ(activeScene().name(), "MissionMenu");
  EXPECT_EQ(activeScene().buildIndex(), 3);
  Step(kFrame);
  Press("MainMenuButton");
  Step(kFrame);
  EXPECT_EQ(activeScene().name(), "MainMenu");
}

TEST_F(MissionMenuTest, AMouseAloneVisitsAModeAndBuysAndPaintsAVehicle) {
  // Vehicle 1 costs 6 and lime 20, so 14 of the 40 are left at the end. Because this run uses Tap,
  // a panel still in the way or still moving fails it, and the waits between the taps give those
  // movements time to end.
  Constants::SetTotalCash(prefs(), 40);
  Open();
  StepSeconds(1.2);
  Tap("DailyBonusClose");  // the first start's gift panel, left for later
  Tap("MissionMode2");
  StepSeconds(0.5);  // the level screen slides in
  Tap("MissionLevel1");
  EXPECT_EQ(MenuRun::Of(engine).selectedLevel, 1);
  Tap("MissionLevelBack");
  StepSeconds(0.5);
  Tap("VehiclesButton");
  Tap("VehicleNext");
  Tap("VehicleBuy");
  Tap("PurchaseYes");
  EXPECT_TRUE(VehicleSelection::IsVehicleOwned(prefs(), 1));
  Tap("BuyPaintLime");
  Tap("PurchaseYes");
  Tap("PaintLime");
  // Lime is entry 2 of the colour list, the same index that ColorKey takes.
  EXPECT_EQ(prefs().GetInt(prefkeys::kSelectedVehicleColor), 2);
  EXPECT_EQ(Constants::GetTotalCash(prefs()), 40 - 6 - 20);
  Tap("VehicleBack");
  Tap("MainMenuButton");
  EXPECT_EQ(activeScene().name(), "MainMenu");
}

// Paint covers every painted part of a vehicle, not only its body, and the
// vehicle keeps it when the player comes back to the menu.
TEST_F(MissionMenuTest, PaintCoversTheWholeVehicleAndIsKeptOnReturn) {
  // Ownership is stored before the screen starts, so the test needs no purchase and no cash.
  prefs().SetInt(prefkeys::ColorKey(2), 1);  // lime, owned
  Open();
  OpenVehicles();
  ASSERT_EQ(vehicles->Counter, 0);  // the pickup: a bed with painted walls and tailgate
  const glm::vec4 lime = vehicles->vehicleColorList[2].color;
  // Looks the vehicle up by name on each call, so it also works after the scene has been loaded
  // again. An absent part yields -1 in all channels, which no real paint equals, so the equality
  // checks fail instead of crashing.
  auto paintOf = [&](const char* part) {
    cs::GameObject* car = Find("MissionVehicle0");
    cs::Transform* t = car ? car->transform().Find(part) : nullptr;
    auto* r = t ? t->gameObject().GetComponent<cs::MeshRenderer>() : nullptr;
    return r ? r->material().color : glm::vec4(-1.0f);
  };
  vehicles->ColorClicked(2);
  const char* parts[] = {"BedWallL", "BedWallR", "Tailgate"};
  for (const char* part : parts) EXPECT_EQ(paintOf(part), lime) << part;
  // The body's renderer sits on the vehicle object itself, the other painted parts on its
  // children.
  EXPECT_EQ(Find("MissionVehicle0")->GetComponent<cs::MeshRenderer>()->material().color, lime);
  EXPECT_NE(paintOf("Bed"), lime) << "the bed's floor is not paint";

  // This builds new objects with their original materials and refreshes the fixture's pointers.
  // The paint can come back only from what was saved when the colour was picked.
  Open();  // back to the menu another time
  OpenVehicles();
  for (const char* part : parts) EXPECT_EQ(paintOf(part), lime) << part << " after the return";
  EXPECT_EQ(Find("MissionVehicle0")->GetComponent<cs::MeshRenderer>()->material().color, lime);
}

// --- Mission level screen -----------------------------------------------------

TEST_F(MissionMenuTest, AFirstVisitToAModeOpensItsFirstLevelOnly) {
  Open();
  Press("MissionMode2");
  // Entering a mode for the first time writes a count of 1, so the store and the grid agree from
  // then on.
  EXPECT_EQ(prefs().GetInt(prefkeys::MissionModeKey(2)), 1);
  // Looks 0 to 2 belong to open levels and look 3 to locked ones.
  EXPECT_EQ(LookOf(1), levels->LevelImgList[0]);
  EXPECT_TRUE(levels->levelList[0]->GetComponent<cs::Button>()->interactable);
  EXPECT_EQ(StarsShown(1), 0);
  for (int n = 2; n <= 10; ++n) {
    EXPECT_EQ(LookOf(n), levels->LevelImgList[3]) << n;
    EXPECT_FALSE(levels->levelList[n - 1]->GetComponent<cs::Button>()->interactable) << n;
  }
}

TEST_F(MissionMenuTest, OpenLevelsTakeTheLooksInRotationAndShowTheirStars) {
  // The mode's value is the number of open levels, counted from level 1. Stars are kept per mode
  // and level.
  prefs().SetInt(prefkeys::MissionModeKey(1), 5);
  prefs().SetInt(prefkeys::MissionModeStarsKey(1, 2), 2);
  prefs().SetInt(prefkeys::MissionModeKey(3), 10);
  prefs().SetInt(prefkeys::MissionModeStarsKey(3, 10), 3);
  Open();
  // Mode 3 goes first so that its three stars on level 10 are showing when mode 1 is opened. The
  // grid is shared, so mode 1 has to switch those marks off again.
  Press("MissionMode3");
  EXPECT_EQ(StarsShown(10), 3);
  levels->BackBtnClicked();
  Press("MissionMode1");
  // An open level n takes look (n - 1) modulo 3: level 4 returns to look 0 and level 5 to look 1.
  // Levels 6 to 10 lie above the count of 5 and take look 3.
  const int want[] = {0, 1, 2, 0, 1, 3, 3, 3, 3, 3};
  for (int n = 1; n <= 10; ++n) EXPECT_EQ(LookOf(n), levels->LevelImgList[want[n - 1]]) << n;
  EXPECT_EQ(StarsShown(2), 2);
  EXPECT_EQ(StarsShown(10), 0) << "mode 3's stars are gone";
}

// A locked level looks locked: its number dimmed and a LOCKED tag, which an
// open level has not.
TEST_F(MissionMenuTest, LockedLevelsShowTheirLockAndOpenOnesDoNot) {
  prefs().SetInt(prefkeys::MissionModeKey(1), 2);
  Open();
  Press("MissionMode1");
  for (int n = 1; n <= 10; ++n) {
    SCOPED_TRACE(n);
    cs::GameObject* level = levels->levelList[n - 1].Get();
    ASSERT_NE(level, nullptr);
    cs::Transform* lock = level->transform().Find("Lock");
    // The caption's name is built from the level object's own name, so renaming one without the
    // other breaks this lookup.
    cs::Transform* caption = level->transform().Find(level->name + "Caption");
    ASSERT_NE(lock, nullptr);
    ASSERT_NE(caption, nullptr);
    const bool open = n <= 2;
    EXPECT_EQ(lock->gameObject().activeSelf(), !open);
    const glm::vec4 ink = caption->gameObject().GetComponent<cs::Text>()->color;
    // Works in both directions: an open level's number must be exactly white, a locked one's must
    // be some other colour.
    EXPECT_EQ(ink == glm::vec4(1.0f), open) << "open numbers are white, locked ones dimmed";
  }
}

TEST_F(MissionMenuTest, StarRecordsKeepTheBestResultWithinZeroToThree) {
  Open();
  struct Case {
    int stored, newVal, want;
  };
  // The result is the larger of the stored and the new value, held within 0 to 3. So 1 then 7
  // gives 3, 2 then -4 stays 2, and a stored 9 is brought down to 3 even by a lower result.
  const Case cases[] = {{1, 2, 2}, {2, 1, 2}, {0, 3, 3}, {1, 7, 3}, {2, -4, 2}, {9, 1, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.stored << " then " << c.newVal);
    // The record to change is chosen by the run's mode and level, not by an argument. No mode
    // button was pressed, so the mode is 1.
    MenuRun::Of(engine).selectedLevel = 4;
    prefs().SetInt(prefkeys::MissionModeStarsKey(1, 4), c.stored);
    levels->SetTotalStarsInEachLevel(c.newVal);
    EXPECT_EQ(prefs().GetInt(prefkeys::MissionModeStarsKey(1, 4)), c.want);
  }
}

TEST_F(MissionMenuTest, UnlockingRaisesTheModesOwnCountUpToTenAndNotTheLevelGrid) {
  Open();
  Press("MissionMode2");
  // The count starts at 1 and reaches 10 with the ninth call. The last three must leave it there.
  for (int i = 0; i < 12; ++i) levels->SetTotalUnlockLevels();
  EXPECT_EQ(prefs().GetInt(prefkeys::MissionModeKey(2)), 10);
  EXPECT_EQ(prefs().GetInt(prefkeys::MissionModeKey(1)), 1);
  // The main game's level progress lives under a key of its own, which mission unlocks must not
  // create.
  EXPECT_FALSE(prefs().HasKey(prefkeys::kCurrentLevel));
}

TEST_F(MissionMenuTest, PickingALevelShowsPlayAndBackHidesTheObjectivesATenthLater) {
  Open();
  Press("MissionMode1");
  Press("MissionLevel1");
  EXPECT_EQ(MenuRun::Of(engine).selectedLevel, 1);
  EXPECT_TRUE(levels->playBtn->activeSelf());
  for (auto& line : levels->totalObjectivesList) EXPECT_TRUE(line->activeSelf());
  Step(kFrame);
  Press("MissionLevelBack");
  EXPECT_FALSE(levels->playBtn->activeSelf());
  // Brackets the delay: after 4 frames, about 0.07 seconds, the lines are still shown, and after
  // 7, about 0.12 seconds, they are gone. The play button has no delay and is checked at once.
  StepFrames(4);
  for (auto& line : levels->totalObjectivesList) EXPECT_TRUE(line->activeSelf());
  StepFrames(3);
  for (auto& line : levels->totalObjectivesList) EXPECT_FALSE(line->activeSelf());
}

// --- Vehicle and paint --------------------------------------------------------

TEST_F(MissionMenuTest, AnEmptyStoreOwnsVehicleZeroAndBrowsingWrapsRound) {
  Open();
  OpenVehicles();
  // The starting vehicle is free: the screen's first start stores it as owned, and the other five
  // stay locked.
  EXPECT_EQ(prefs().GetInt(prefkeys::MissionVehicleKey(0)), 1);
  EXPECT_FALSE(vehicles->vehicle_CenterLock->activeSelf());
  EXPECT_TRUE(vehicles->continueBtn->interactable);
  for (int i = 1; i <= 5; ++i) {
    vehicles->ArrowBtnClicked("Right");
    EXPECT_EQ(vehicles->Counter, i);
    EXPECT_TRUE(vehicles->vehicle_CenterLock->activeSelf());
    EXPECT_TRUE(vehicles->buyBtn->activeSelf());
    EXPECT_FALSE(vehicles->continueBtn->interactable);
    EXPECT_EQ(vehicles->vehicleBuy_txt->text, std::to_string(vehicles->vehiclePriceList[i]));
    EXPECT_TRUE(vehicles->vehicle_LowerLockList[i]->activeSelf());
  }
  // There are six vehicles, so one step right from 5 gives 0 and one step left from 0 gives 5.
  vehicles->ArrowBtnClicked("Right");
  EXPECT_EQ(vehicles->Counter, 0);
  vehicles->ArrowBtnClicked("Left");
  EXPECT_EQ(vehicles->Counter, 5);
  // Browsing alone stores the shown vehicle, even one that is not owned. What holds the player
  // back is the continue button, which stays disabled on a locked vehicle.
  EXPECT_EQ(prefs().GetInt(prefkeys::kMissionSelectedVehicle), 5);
  // With no paint owned, the five colours show their buy buttons and their pick buttons do not
  // respond.
  for (int c = 0; c < 5; ++c) {
    EXPECT_TRUE(vehicles->ColorBtnList[c]->activeSelf());
    EXPECT_FALSE(vehicles->ColorList[c]->interactable);
  }
}

TEST_F(MissionMenuTest, AVehicleTheWalletCannotPayOpensTheWarningAndBuysNothing) {
  // One short of the price of 8, the closest amount that must still be refused.
  Constants::SetTotalCash(prefs(), 7);
  Open();
  OpenVehicles();
  vehicles->DirectVehicleShow(3);  // price 8
  Press("VehicleBuy");
  EXPECT_TRUE(vehicles->purchasingPopUp->activeSelf());
  EXPECT_EQ(dialog->title->text, "Warning");
  EXPECT_FALSE(dialog->yesBtn->activeSelf());
  EXPECT_FALSE(dialog->noBtn->activeSelf());
  EXPECT_TRUE(dialog->backBtn->activeSelf());
  dialog->YesBtnClicked();  // not reachable by a press; harmless anyway
  EXPECT_EQ(Constants::GetTotalCash(prefs()), 7);
  EXPECT_EQ(prefs().GetInt(prefkeys::MissionVehicleKey(3)), 0);
}

TEST_F(MissionMenuTest, BuyingAndPickingAColourPaintsOnlyTheShownVehicle) {
  // Exactly the price of crimson: a wallet equal to the price is enough and ends at 0.
  Constants::SetTotalCash(prefs(), 10);
  Open();
  OpenVehicles();
  Press("BuyPaintCrimson");
  EXPECT_EQ(dialog->title->text, "Confirmation");
  EXPECT_EQ(dialog->msg->text, "Are You Sure ?");
  Press("PurchaseYes");
  EXPECT_FALSE(vehicles->purchasingPopUp->activeSelf());
  EXPECT_EQ(prefs().GetInt(prefkeys::ColorKey(0)), 1);
  EXPECT_EQ(Constants::GetTotalCash(prefs()), 0);
  EXPECT_FALSE(vehicles->ColorBtnList[0]->activeSelf());
  EXPECT_TRUE(vehicles->ColorList[0]->interactable);
  // Read before painting, so the check at the end compares vehicle 1 with its own earlier colour.
  const glm::vec4 other =
      vehicles->vehicleBodyList[1]->GetComponent<cs::MeshRenderer>()->material().color;
  Press("PaintCrimson");
  // Crimson has index 0, so a fallback of 0 would hide a choice that was not stored. Hence -1.
  EXPECT_EQ(prefs().GetInt(prefkeys::kSelectedVehicleColor, -1), 0);
  EXPECT_EQ(vehicles->vehicleBodyList[0]->GetComponent<cs::MeshRenderer>()->material().color,
            vehicles->vehicleColorList[0].color);
  EXPECT_EQ(vehicles->vehicleBodyList[1]->GetComponent<cs::MeshRenderer>()->material().color,
            other);
}

// Both screens' purchases survive the other's first start.
TEST_F(MissionMenuTest, CarScreenAndVehicleScreenKeepEachOthersPurchases) {
  // A car bought on the car screen, then the vehicle screen's first start.
  prefs().SetString(prefkeys::VehicleKey(0), prefkeys::kBought);
  // Cars are recorded as text under VehicleKey, vehicles as numbers under MissionVehicleKey. Each
  // screen sets up its own records on its first start and must leave the other's alone.
  prefs().SetString(prefkeys::VehicleKey(3), prefkeys::kBought);
  Constants::SetTotalCash(prefs(), 100);
  Open();
  OpenVehicles();
  EXPECT_TRUE(CarSelectionUI::IsOwned(prefs(), 0));
  EXPECT_TRUE(CarSelectionUI::IsOwned(prefs(), 3));
  // A vehicle bought here, then the main menu's car screen starts.
  vehicles->DirectVehicleShow(2);
  Press("VehicleBuy");
  Press("PurchaseYes");
  ASSERT_TRUE(VehicleSelection::IsVehicleOwned(prefs(), 2));
  sceneManager().LoadScene("MainMenu");
  Step(kFrame);
  // Takes the main menu on to its car screen, whose first start is the moment that could wipe the
  // vehicles bought above.
  MainMenuManager::instance(engine)->NextFromLevelSelection(true);
  Step(kFrame);
  Step(kFrame);
  // Vehicle 0 was not bought: it is the free one granted on the vehicle screen's first start, and
  // must survive as well.
  EXPECT_TRUE(VehicleSelection::IsVehicleOwned(prefs(), 0));
  EXPECT_TRUE(VehicleSelection::IsVehicleOwned(prefs(), 2));
  EXPECT_TRUE(CarSelectionUI::IsOwned(prefs(), 0));
  EXPECT_TRUE(CarSelectionUI::IsOwned(prefs(), 3));
  // And back: the vehicle screen does not initialise a second time.
  sceneManager().LoadScene("MissionMenu");
  Step(kFrame);
  Step(kFrame);
  OpenVehicles();
  EXPECT_TRUE(VehicleSelection::IsVehicleOwned(prefs(), 2));
  EXPECT_TRUE(CarSelectionUI::IsOwned(prefs(), 3));
}

TEST_F(MissionMenuTest, YesBuysTheItemFixedWhenTheDialogOpenedOnce) {
  Constants::SetTotalCash(prefs(), 20);
  Open();
  OpenVehicles();
  vehicles->DirectVehicleShow(1);  // 6
  Press("VehicleBuy");
  // Press ignores covering, so the arrow works although the dialog lies over it.
  Press("VehicleNext");  // the arrow behind the open dialog moves to vehicle 2 (7)
  // Yes must buy vehicle 1, leaving 20 - 6 = 14. Buying the vehicle now shown would leave 13, and
  // paying on both calls would leave 8.
  dialog->YesBtnClicked();
  dialog->YesBtnClicked();  // a second press on the same opening
  EXPECT_TRUE(VehicleSelection::IsVehicleOwned(prefs(), 1));
  EXPECT_FALSE(VehicleSelection::IsVehicleOwned(prefs(), 2));
  EXPECT_EQ(Constants::GetTotalCash(prefs()), 14);
  EXPECT_EQ(Count("mission_vehicle_bought"), 1);
  // Reopened for what is already owned: nothing to buy, nothing paid.
  EXPECT_FALSE(vehicles->PurchaseVehicle(1));
  EXPECT_EQ(Constants::GetTotalCash(prefs()), 14);
}

TEST_F(MissionMenuTest, AnOpenBuyFormIsRebuiltForAnItemTheWalletCannotPay) {
  // Enough for crimson at 10 but not for colour 4 at 30.
  Constants::SetTotalCash(prefs(), 12);
  Open();
  OpenVehicles();
  Press("BuyPaintCrimson");  // 10: affordable
  ASSERT_EQ(dialog->title->text, "Confirmation");
  vehicles->ColorBuyBtnClicked(4);  // 30, while the dialog is still open
  EXPECT_EQ(dialog->title->text, "Warning");
  EXPECT_FALSE(dialog->yesBtn->activeSelf());
  // If the dialog still held the earlier item, this would buy crimson and leave 2. The rebuilt
  // form is a warning with nothing to buy.
  dialog->YesBtnClicked();
  EXPECT_EQ(Constants::GetTotalCash(prefs()), 12);
  EXPECT_FALSE(VehicleSelection::IsColorOwned(prefs(), 0));
  EXPECT_FALSE(VehicleSelection::IsColorOwned(prefs(), 4));
  // Below price, the screen itself refuses too.
  EXPECT_FALSE(vehicles->PurchaseColor(4));
  EXPECT_EQ(Constants::GetTotalCash(prefs()), 12);
}

// --- Dialogs ----------------------------------------------------------------

TEST_F(MissionMenuTest, ThePrivacyPopUpComesOnTheFirstAndFifthEnablingUntilAgreed) {
  Open(/*keepPolicy=*/true);
  // Other objects may carry a PolicyUI too, so only those named PrivacyPopUp are counted.
  auto count = [&] {
    int n = 0;
    for (auto* p : FindObjectsOfType<PolicyUI>()) n += p->gameObject().name == "PrivacyPopUp";
    return n;
  };
  EXPECT_EQ(count(), 1);
  cs::GameObject& holder = FindObjectOfType<PolicyPopUp>()->gameObject();
  // Opening the scene was the first enabling, and each switch off and on adds one. The second to
  // fourth bring nothing, and the fifth makes the second pop-up.
  for (int i = 2; i <= 5; ++i) {
    holder.SetActive(false);
    holder.SetActive(true);
    Step(kFrame);
  }
  EXPECT_EQ(count(), 2);
  // The counter has wrapped: the fifth enabling is also the first of the next round.
  EXPECT_EQ(MenuRun::Of(engine).policyPopUpEnablings, 1);
  // The agree control: 1.0, and no more pop-ups or counting.
  for (auto* p : FindObjectsOfType<PolicyUI>())
    if (p->gameObject().name == "PrivacyPopUp") p->AgreeBtn();
  Step(kFrame);
  EXPECT_FLOAT_EQ(prefs().GetFloat(prefkeys::kPolicyAgreed), 1.0f);
  // Eight enablings would bring two more pop-ups if the agreement were ignored. The counter has to
  // stand still at 1 as well.
  for (int i = 0; i < 8; ++i) {
    holder.SetActive(false);
    holder.SetActive(true);
  }
  Step(kFrame);
  EXPECT_EQ(count(), 0);
  EXPECT_EQ(MenuRun::Of(engine).policyPopUpEnablings, 1);
}

TEST_F(MissionMenuTest, PrivacyPagesFollowTheAccount) {
  Open();
  auto* policy = activeScene().CreateGameObject("Policy")->AddComponent<PolicyUI>();
  policy->accountName = PolicyUI::Accounts::None;
  // An account of None has no page, so nothing is opened. The other two accounts lead to the same
  // page.
  policy->PrivacyPolicyBtn();
  EXPECT_TRUE(application().openedUrls().empty());
  policy->accountName = PolicyUI::Accounts::CurbsideRacing;
  policy->PrivacyPolicyBtn();
  policy->accountName = PolicyUI::Accounts::CurbsideRacingPro;
  policy->PrivacyPolicyBtn();
  ASSERT_EQ(application().openedUrls().size(), 2u);
  EXPECT_EQ(application().openedUrls()[0], application().openedUrls()[1]);
}

TEST_F(MissionMenuTest, TheGenericPopUpClosesOnlyByItsBackButtonWhileThatIsShown) {
  Open();
  OpenVehicles();
  Press("WatchVideoEnergy");
  Step(kFrame);
  auto* popUp = FindObjectOfType<GenericPopUp>();
  ASSERT_NE(popUp, nullptr);
  EXPECT_FALSE(vehicles->carsPanel->activeSelf());
  EXPECT_EQ(popUp->title->text, "ENERGY");
  // The pop-up comes without a back button, so one is added here to reach the case where the main
  // button must not close it.
  cs::GameObject* back = activeScene().CreateGameObject("Back", &popUp->transform());
  popUp->backBtn = back;
  // Time is stopped so that the check for 1.0 further down proves that closing sets it running
  // again.
  time().SetTimeScale(0.0f);
  const int before = Cues();
  // With the back button shown, this gives the click sound and leaves the pop-up open.
  popUp->ButtonCLicked();
  Step(kFrame);
  EXPECT_EQ(Cues(), before + 1);
  ASSERT_NE(FindObjectOfType<GenericPopUp>(), nullptr) << "the back button is shown";
  popUp->BackButtonCLicked();
  Step(kFrame);
  EXPECT_EQ(FindObjectOfType<GenericPopUp>(), nullptr);
  EXPECT_FLOAT_EQ(time().timeScale(), 1.0f);
  // Without a back button the main button closes it and brings the strip back.
  Press("UnlimitedEnergy");
  Step(kFrame);
  FindObjectOfType<GenericPopUp>()->ButtonCLicked();
  Step(kFrame);
  EXPECT_EQ(FindObjectOfType<GenericPopUp>(), nullptr);
  EXPECT_TRUE(vehicles->carsPanel->activeSelf());
}

TEST_F(MissionMenuTest, QuittingFromTheDialogIsOrderly) {
  Open();
  Press("ExitButton");
  cs::GameObject* quit = Find("QuitDialog");
  ASSERT_TRUE(quit->activeSelf());
  Step(kFrame);
  // No hides the dialog and requests nothing, and the exit button must be able to open it again
  // afterwards.
  Press("QuitNo");
  EXPECT_FALSE(quit->activeSelf());
  EXPECT_FALSE(application().quitRequested());
  Press("ExitButton");
  Press("QuitYes");
  EXPECT_TRUE(application().quitRequested());
}

TEST_F(MissionMenuTest, AnOrderlyQuitStoresTheQuitInstantAsTickText) {
  // The offset of one hour would show up as a difference of 3600 seconds if local time were
  // stored.
  clock().Set(1798099200.0, 3600);  // 08:00 UTC, 09:00 local
  Open();
  Press("ExitButton");
  Press("QuitYes");
  // The instant is written during shutdown, not by the button. The store is still installed here,
  // since the destructor has not run yet.
  Shutdown();
  const std::string stored = prefs().GetString(prefkeys::kNowDate);
  // Only digits and a sign may appear. A decimal separator or an exponent would tie the text to a
  // locale or lose digits.
  EXPECT_EQ(stored.find_first_not_of("-0123456789"), std::string::npos) << stored;
  ASSERT_TRUE(DateText::ParseTicks(stored)) << stored;
  // Open ran two frames, which moved the clock on by as much. The tolerance is far below one
  // frame.
  EXPECT_NEAR(*DateText::ParseTicks(stored), 1798099200.0 + 2 * kFrame, 1e-3)
      << "the UTC instant, whatever the local offset";
}

// Each missing piece, alone, in a scene of its own: nothing crashes and
// what can still work does.
TEST_F(MissionMenuTest, MissingPiecesNeverCrash) {
  // The cases are lambdas that build a few bare components in an empty scene, and the loop at the
  // end runs them. Many of the calls carry no check after them, because returning at all is the
  // result.
  struct Case {
    const char* name;
    std::function<void(cs::Scene&)> run;
  };
  const Case cases[] = {
      {"a hub without level screen, sound, camera or viewpoints",
       [&](cs::Scene& s) {
         auto* h = s.CreateGameObject("Hub")->AddComponent<UIController>();
         // The frame runs the component's start before the calls below, as in a real scene.
         Step(kFrame);
         // The mode is recorded even though there is no level screen to open.
         h->PressedMissionMode(3);
         h->FreeCashBtnClicked();
         h->MoreGameBtnClicked();
         h->PlayTweenAnim(1);
         h->ExitBtnClicked();
         h->SettingBtnClicked();
         Step(kFrame);
         EXPECT_EQ(MenuRun::Of(engine).selectedMissionMode, 3);
       }},
      {"a mission mode outside 1..3",
       [&](cs::Scene& s) {
         auto* h = s.CreateGameObject("Hub")->AddComponent<UIController>();
         Step(kFrame);
         // A value other than the default, so that a rejected mode can be seen to leave it alone.
         MenuRun::Of(engine).selectedMissionMode = 2;
         h->PressedMissionMode(0);
         h->PressedMissionMode(4);
         EXPECT_EQ(MenuRun::Of(engine).selectedMissionMode, 2);
       }},
      {"a glide speed of 0 jumps to the viewpoint",
       [&](cs::Scene& s) {
         auto* h = s.CreateGameObject("Hub")->AddComponent<UIController>();
         // At a speed of 0 a glide would take forever or divide by zero, so the camera is expected
         // at the viewpoint after one frame.
         h->speed = 0.0f;
         h->CamPosition = s.CreateGameObject("Camera");
         auto* view = s.CreateGameObject("View");
         view->transform().SetPosition({3, 4, 5});
         h->Targetposition = {view, view};
         Step(kFrame);
         h->GlideTo(1);
         Step(kFrame);
         EXPECT_EQ(h->CamPosition->transform().position(), glm::vec3(3, 4, 5));
         h->GlideTo(7);  // no such viewpoint
         Step(kFrame);
       }},
      {"dialogs without a vehicle screen or a canvas",
       [&](cs::Scene& s) {
         auto* p = s.CreateGameObject("Purchase")->AddComponent<PurchasingPopUp>();
         // Purchase state is set by hand so that Yes gets as far as needing the vehicle screen.
         p->isPurchase = true;
         p->item = 1;
         auto* g = s.CreateGameObject("Generic")->AddComponent<GenericPopUp>();
         auto* policy = s.CreateGameObject("Policy")->AddComponent<PolicyPopUp>();
         // With a template present, the canvas is the one thing the pop-up lacks. An attempt that
         // shows nothing must not use up an enabling.
         policy->popUpTemplate = cs::Prefab{"P", [](cs::GameObject&) {}};
         Step(kFrame);
         p->YesBtnClicked();
         g->ButtonCLicked();
         Step(kFrame);
         EXPECT_EQ(MenuRun::Of(engine).policyPopUpEnablings, 0) << "nowhere to put it";
       }},
      {"arrays of different lengths, stars above the marks",
       [&](cs::Scene& s) {
         auto* l = s.CreateGameObject("Levels")->AddComponent<LevelSelection>();
         // Two levels, one row of stars with a single mark, one look, a count of 40 and a record
         // of 9. Reading one list must not rely on the length of another.
         l->levelList = {s.CreateGameObject("L1"), s.CreateGameObject("L2")};
         l->levelwiseStars.resize(1);
         l->levelwiseStars[0].totalStar = {s.CreateGameObject("S1")};
         l->LevelImgList.resize(1);
         // Stored before the frame that starts the screen, which may already read them.
         prefs().SetInt(prefkeys::MissionModeKey(1), 40);
         prefs().SetInt(prefkeys::MissionModeStarsKey(1, 1), 9);
         Step(kFrame);
         l->CheckToUpdateLevelsUnlock();
         EXPECT_TRUE(l->levelwiseStars[0].totalStar[0]->activeSelf());
         // There is no third level in this list.
         l->LevelsClick(3);
         l->BackBtnClicked();
         Step(kFrame);
         auto* v = s.CreateGameObject("Vehicles")->AddComponent<VehicleSelection>();
         // One vehicle and one price against two locks and two colour buttons, so index 1 is valid
         // in some lists and past the end of others.
         v->vehicleList = {s.CreateGameObject("V0")};
         v->vehicle_LowerLockList = {s.CreateGameObject("Lock0"), s.CreateGameObject("Lock1")};
         v->vehiclePriceList = {5};
         v->ColorBtnList = {s.CreateGameObject("C0"), s.CreateGameObject("C1")};
         Step(kFrame);
         v->ArrowBtnClicked("Right");
         v->DirectVehicleShow(1);
         v->vehicleBuyBtnClicked();
         v->ColorBuyBtnClicked(1);
         v->ColorClicked(3);
         EXPECT_FALSE(v->PurchaseVehicle(1)) << "no price for vehicle 1";
         v->ContinueBtnClicked();
         v->BackBtnClicked();
       }},
      {"an empty vehicle list",
       [&](cs::Scene& s) {
         auto* v = s.CreateGameObject("Vehicles")->AddComponent<VehicleSelection>();
         v->vehiclePriceList.clear();
         v->colorPriceList.clear();
         Step(kFrame);
         // Wrapping in an empty list would divide by zero or step to -1. The counter has to stay
         // 0.
         v->ArrowBtnClicked("Left");
         v->ArrowBtnClicked("Right");
         v->PurchaseActiveVehicle();
         v->PurchaseActiveColor();
         EXPECT_EQ(v->Counter, 0);
       }},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string scene = "Missing" + std::to_string(n++);
    sceneManager().Register(scene, 10 + n, [&c](cs::Scene&) {});
    sceneManager().LoadScene(scene);
    Step(kFrame);
    // Cleared after the change of scene, so anything the previous case stored, up to the end of
    // its scene, is gone before this one begins.
    prefs().DeleteAll();
    // Each case starts as a run does.
    MenuRun& run = MenuRun::Of(engine);
    // The run state survives the change of scene, so a mode or level left by the previous case
    // would carry over.
    run.selectedMissionMode = 1;
    run.selectedLevel = 1;
    run.policyPopUpEnablings = 0;
    c.run(activeScene());
    // One more frame while the trace still names the case, so trouble that shows up late is
    // reported under the right name.
    Step(kFrame);
  }
}

// --- Dates --------------------------------------------------------------------

TEST(DateTextTest, TickTextsAndIsoTextsRoundTripWithoutTheLocale) {
  // 2026-12-24T08:00:00Z: 639336960000000000 ticks since 0001-01-01.
  const double at = 1798099200.0;
  // From the year 1 to 1970 there are 62135596800 seconds. Adding 1798099200 gives 63933696000,
  // and at ten million ticks a second that is the number in the comment above.
  EXPECT_EQ(DateText::FormatIso(at), "2026-12-24T08:00:00Z");
  const std::string ticks = DateText::FormatTicks(at);
  const std::int64_t raw = std::stoll(ticks);
  EXPECT_LT(raw, 0) << "bit 63 marks a local time";
  // The low 62 bits hold the ticks and the two bits above them mark the kind of time. The cast to
  // unsigned comes first so that the mask works on the raw bits of the negative number.
  EXPECT_EQ(static_cast<std::uint64_t>(raw) & ((std::uint64_t{1} << 62) - 1),
            std::uint64_t{639336960000000000});
  ASSERT_TRUE(DateText::ParseTicks(ticks));
  EXPECT_DOUBLE_EQ(*DateText::ParseTicks(ticks), at);
  ASSERT_TRUE(DateText::ParseIso("2026-12-24T08:00:00Z"));
  EXPECT_EQ(*DateText::ParseIso("2026-12-24T08:00:00Z"), 1798099200);
  // The last second of a leap day, which tests the leap year rule and the upper end of hours,
  // minutes and seconds together.
  EXPECT_EQ(*DateText::ParseIso("2024-02-29T23:59:59Z"), 1709251199);
  // One departure from the form per text: empty, another layout, a space for the T, no Z, a day
  // February lacks, hour 24, an offset for the Z, and a letter among the digits.
  for (const char* bad : {"", "24/12/2026 08:00:00", "2026-12-24 08:00:00Z", "2026-12-24T08:00:00",
                          "2026-02-30T08:00:00Z", "2026-12-24T24:00:00Z",
                          "2026-12-24T08:00:00+01:00", "2026-1a-24T08:00:00Z"})
    EXPECT_FALSE(DateText::ParseIso(bad)) << bad;
  // Parsing has to use up the whole text, so 12,5 and 1e9 fail instead of being read as 12 and 1.
  // The last one exceeds 64 bits and must fail rather than settle at the largest value.
  for (const char* bad : {"", "12,5", "1e9", "abc", "99999999999999999999"})
    EXPECT_FALSE(DateText::ParseTicks(bad)) << bad;
}

}  // namespace
}  // namespace curbside
