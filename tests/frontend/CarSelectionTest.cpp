// The car screen: browsing, purchases, selection, the recommendation
// warning and the start of play.
#include "core/Constants.h"
#include "core/PrefKeys.h"
#include "frontend/MenuFixture.h"
#include "platform/engine/Scene.h"

namespace curbside {
namespace {

using testing::MenuFixture;

// Fixture for the car screen tests. The store, the roster, the menu and the frame stepping come
// from MenuFixture; this class adds a way to reach a given entry by the screen's own buttons and a
// short ownership check.
class CarSelectionTest : public MenuFixture {
 protected:
  // Opens the car screen with entry `i` shown.
  CarSelectionUI* ShowEntry(int i) {
    // Whatever a test stores before calling ShowEntry is what the menu starts from, so wallets and
    // selections are set first.
    LoadMenu();
    OpenCarScreen();
    // The screen opens on the selected car, so at most one of the two loops below runs. `i` has to
    // be 0 to 3: the buttons stop at both ends, and a loop towards an entry past them would not
    // finish.
    CarSelectionUI* c = cars();
    while (c->index < i) c->NextButton();
    while (c->index > i) c->PreviousButton();
    return c;
  }
  bool Owned(int counter) { return CarSelectionUI::IsOwned(prefs(), counter); }
};

TEST_F(CarSelectionTest, TheFirstVisitOpensOnTheStarterCarOwnedAndSelected) {
  LoadMenu();
  OpenCarScreen();
  CarSelectionUI* c = cars();
  EXPECT_EQ(c->index, 1) << "the screen opens on the selected car";
  EXPECT_TRUE(Shown(c->cars[1]));
  EXPECT_FALSE(Shown(c->cars[0]));
  EXPECT_TRUE(Owned(1));
  EXPECT_EQ(prefs().GetInt(prefkeys::kSelectedVehicle, -1), 1);
  EXPECT_EQ(c->carName->text, "Hatch");
  EXPECT_FALSE(Shown(c->buyButton));
  EXPECT_TRUE(Shown(c->selectButton));
  EXPECT_EQ(c->selectButtonText->text, "Selected");
  // One step back from entry 1 reaches entry 0, where the buy button is offered and the two models
  // change places.
  c->PreviousButton();
  EXPECT_EQ(c->carName->text, "Runner");
  EXPECT_TRUE(Shown(c->buyButton)) << "entry 0 is not owned";
  EXPECT_FALSE(Shown(c->cars[1]));
  EXPECT_TRUE(Shown(c->cars[0]));
}

TEST_F(CarSelectionTest, BrowsingStopsAtBothEndsWithoutACue) {
  CarSelectionUI* c = ShowEntry(0);
  // The frame runs before the count is read, so cues from the presses that led here belong to the
  // baseline.
  Step(kFrame);
  int cues = Cues();
  c->PreviousButton();
  Step(kFrame);
  EXPECT_EQ(c->index, 0);
  EXPECT_EQ(Cues(), cues);
  while (c->index < 3) c->NextButton();
  Step(kFrame);
  // The way up to entry 3 may have added cues, so the baseline is taken again before the press
  // that must be silent.
  cues = Cues();
  c->NextButton();
  Step(kFrame);
  EXPECT_EQ(c->index, 3);
  EXPECT_EQ(c->carName->text, "F1");
  EXPECT_EQ(Cues(), cues);
  EXPECT_TRUE(Shown(c->cars[3]));
}

TEST_F(CarSelectionTest, AWalletEqualToThePriceBuysAndSelectsTheCarAndSaysSelected) {
  // The price of entry 2 is 3000: this wallet pays it exactly and ends at 0, while 2999 is refused
  // in the next test.
  Constants::SetTotalCash(prefs(), 3000);
  CarSelectionUI* c = ShowEntry(2);
  ASSERT_EQ(c->selectButtonText->text, "Select");
  c->BuyButtonPressed();
  EXPECT_EQ(Constants::GetTotalCash(prefs()), 0);
  EXPECT_TRUE(Owned(2));
  EXPECT_EQ(prefs().GetInt(prefkeys::kSelectedVehicle), 2);
  EXPECT_EQ(c->cashText->text, "0");
  // The menu shows the wallet as well, so a purchase has to refresh both labels.
  EXPECT_EQ(menu->cashText->text, "0");
  EXPECT_FALSE(Shown(c->buyButton));
  EXPECT_TRUE(Shown(c->selectButton));
  EXPECT_EQ(c->selectButtonText->text, "Selected") << "the bought car is the selected one";
  EXPECT_FALSE(Shown(c->noCashPopupPanel));
  c->SelectCarButton();
  EXPECT_EQ(c->selectButtonText->text, "Selected");
}

TEST_F(CarSelectionTest, AWalletOneBelowThePriceShowsThePopUpAndStoresNothing) {
  Constants::SetTotalCash(prefs(), 2999);
  CarSelectionUI* c = ShowEntry(2);
  c->BuyButtonPressed();
  EXPECT_TRUE(Shown(c->noCashPopupPanel));
  EXPECT_EQ(c->popUpHeadingText->text, "");
  EXPECT_EQ(c->popUpDetailsText->text, "SORRY YOU DON'T HAVE ENOUGH COINS TO BUY THIS CAR");
  EXPECT_FALSE(Shown(c->cars[2])) << "the model is hidden under the pop-up";
  EXPECT_EQ(Constants::GetTotalCash(prefs()), 2999);
  EXPECT_FALSE(Owned(2));
  // Browsing to entry 2 does not select it; the stored selection is still the starter.
  EXPECT_EQ(prefs().GetInt(prefkeys::kSelectedVehicle), 1);
  c->DeActivateNoCashPopup();
  EXPECT_FALSE(Shown(c->noCashPopupPanel));
  EXPECT_TRUE(Shown(c->cars[2]));
}

TEST_F(CarSelectionTest, BuyingAnOwnedCarSaysSoAndTakesNoCash) {
  // With cash in the wallet, a second charge for the car would show as less than 5000.
  Constants::SetTotalCash(prefs(), 5000);
  CarSelectionUI* c = ShowEntry(1);
  c->BuyButtonPressed();
  EXPECT_EQ(c->popUpHeadingText->text, "CAR BOUGHT");
  EXPECT_EQ(c->popUpDetailsText->text, "YOU HAVE ALREADY BOUGHT THIS CAR ");
  EXPECT_EQ(Constants::GetTotalCash(prefs()), 5000);
}

TEST_F(CarSelectionTest, OnlyTheEntryNamedExactlyF1UnlocksTheShortcut) {
  const struct {
    const char* name;
    bool unlocks;
  } cases[] = {{"F1", true}, {"f1", false}, {"F1 ", false}, {"Formula", false}};
  for (const auto& k : cases) {
    // Each case needs an empty store: ownership of entry 3 and the "true" under kF1Bought from the
    // first case would otherwise carry over to the names that must not unlock.
    store_->DeleteAll();
    roster[3].Name = k.name;
    Constants::SetTotalCash(prefs(), 40000);
    CarSelectionUI* c = ShowEntry(3);
    c->BuyButtonPressed();
    EXPECT_TRUE(Owned(3)) << k.name;
    // Ownership goes by entry, the shortcut by exact name. "f1" differs in case and "F1 " by a
    // trailing space, so both cars are bought without unlocking it.
    EXPECT_EQ(prefs().GetString(prefkeys::kF1Bought, "false") == "true", k.unlocks) << k.name;
    // The same button either starts play or shows the unlock text, and both results are checked.
    menu->F1modeButton();
    EXPECT_EQ(Shown(menu->unlockCarText), !k.unlocks) << k.name;
    Step(kFrame);
    EXPECT_EQ(activeScene().name(), k.unlocks ? "GamePlay" : "MainMenu") << k.name;
  }
}

TEST_F(CarSelectionTest, TheWarningComesOnTheFirstPressOnlyThenPlayStarts) {
  prefs().SetInt(prefkeys::kCurrentLevel, 7);
  prefs().SetInt(prefkeys::kSelectedLevel, 7);
  roster[1].recommendedLevels = {1, 2, 3, 4, 5};  // the starter suits up to level 5
  CarSelectionUI* c = ShowEntry(0);
  // True asks for level play, false for endless play. Level 7 is not among levels 1 to 5 of the
  // selected car, entry 1, so this press brings up the warning and stores neither the mode nor the
  // comparison.
  c->LoadGamePlay(true);
  Step(kFrame);
  EXPECT_TRUE(Shown(c->carRecommendationPopup));
  EXPECT_FALSE(prefs().HasKey(prefkeys::kCarRecommended));
  EXPECT_FALSE(prefs().HasKey(prefkeys::kMode));
  EXPECT_EQ(activeScene().name(), "MainMenu");
  c->DeActivateCarRecommendationPopup();
  // Car and level are unchanged; the press goes through because the warning has been shown once.
  c->LoadGamePlay(true);
  EXPECT_TRUE(Shown(c->loadingScreen));
  EXPECT_FALSE(Shown(c->carRecommendationPopup));
  Step(kFrame);
  EXPECT_EQ(prefs().GetInt(prefkeys::kMode), prefkeys::kModeLevels);
  // The default of -1 tells a stored 0, not recommended, from a missing key.
  EXPECT_EQ(prefs().GetInt(prefkeys::kCarRecommended, -1), 0);
  EXPECT_EQ(activeScene().name(), "GamePlay");
}

TEST_F(CarSelectionTest, ARecommendedCarPlaysAtOnceAndReportsTheLoadingPlacement) {
  StartAds();
  prefs().SetInt(prefkeys::kSelectedLevel, 2);
  CarSelectionUI* c = ShowEntry(0);
  c->LoadGamePlay(true);
  // Counted before the next frame, so the press itself has to report the placement.
  EXPECT_EQ(Placements("OnLoading"), 1);
  Step(kFrame);
  EXPECT_EQ(prefs().GetInt(prefkeys::kCarRecommended, -1), 1);
  EXPECT_EQ(activeScene().name(), "GamePlay");
}

TEST_F(CarSelectionTest, TheEndlessModeShowsNoWarningButStillStoresTheComparison) {
  prefs().SetInt(prefkeys::kSelectedLevel, 7);
  CarSelectionUI* c = ShowEntry(0);
  c->LoadGamePlay(false);
  EXPECT_FALSE(Shown(c->carRecommendationPopup));
  Step(kFrame);
  EXPECT_EQ(prefs().GetInt(prefkeys::kMode), prefkeys::kModeEndless);
  EXPECT_EQ(prefs().GetInt(prefkeys::kCarRecommended, -1), 0);
  EXPECT_EQ(activeScene().name(), "GamePlay");
}

TEST_F(CarSelectionTest, ASelectionOutsideTheRosterCountsAsNotRecommended) {
  // With this key set, the shortcut starts play straight from the menu.
  prefs().SetString(prefkeys::kF1Bought, "true");
  prefs().SetInt(prefkeys::kSelectedVehicle, 50);  // e.g. left by --car 50
  LoadMenu();
  menu->F1modeButton();  // the car screen has not started: nothing reset the selection
  Step(kFrame);
  // Index 50 names no roster entry, so the comparison gives 0 instead of reading past the end.
  EXPECT_EQ(prefs().GetInt(prefkeys::kCarRecommended, -1), 0);
  EXPECT_EQ(activeScene().name(), "GamePlay");
}

TEST_F(CarSelectionTest, ReEnteringTheMenuOpensOnTheCarTheSelectionKept) {
  Constants::SetTotalCash(prefs(), 3000);
  CarSelectionUI* c = ShowEntry(2);
  c->BuyButtonPressed();
  c->LoadGamePlay(false);
  Step(kFrame);
  ASSERT_EQ(prefs().GetInt(prefkeys::kSelectedVehicle), 2);
  LoadMenu();
  OpenCarScreen();
  // cars() is asked again because `c` points into the menu that was left.
  EXPECT_EQ(cars()->index, 2);
  EXPECT_TRUE(Shown(cars()->cars[2]));
  EXPECT_FALSE(Shown(cars()->cars[0]));
  EXPECT_EQ(cars()->selectButtonText->text, "Selected");
  EXPECT_EQ(prefs().GetInt(prefkeys::kSelectedVehicle), 2) << "the choice is kept";
  EXPECT_TRUE(Owned(2)) << "ownership is permanent";
  EXPECT_FALSE(cars()->showCarWarning);
}

TEST_F(CarSelectionTest, ASelectionOfACarNotOwnedFallsBackToTheStarter) {
  // Entry 3 exists but is not owned, 50 lies past the roster and -2 before it; all three end at
  // the starter.
  for (int stored : {3, 50, -2}) {
    SCOPED_TRACE(stored);
    prefs().SetInt(prefkeys::kSelectedVehicle, stored);
    LoadMenu();
    OpenCarScreen();
    EXPECT_EQ(prefs().GetInt(prefkeys::kSelectedVehicle), 1);
    EXPECT_EQ(cars()->index, 1);
  }
}

}  // namespace
}  // namespace curbside
