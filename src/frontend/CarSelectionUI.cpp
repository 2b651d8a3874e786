/*
 * Walks a roster of cars with one model visible at a time, and turns button presses into stored
 * ownership, selection and play mode. DetailsFor converts the roster into carDetails, and `index`
 * then picks both the model in `cars` and the figures in `carDetails`, so the two lists must run
 * in the same order. Start settles which car is selected and moves `index` to it; the paging
 * buttons hide the old model, move `index` and show the new one. Buying and selecting write the
 * preferences, which LoadGamePlay reads back to judge the car against the level before it loads
 * the gameplay scene.
 */
#include "frontend/CarSelectionUI.h"

#include <algorithm>
#include <cmath>

#include "audio/SoundController.h"
#include "core/Constants.h"
#include "core/PrefKeys.h"
#include "frontend/MainMenuManager.h"
#include "gameplay/data/RosterData.h"
#include "platform/engine/SceneManager.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PrefTransaction.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/AdsManager.h"

namespace curbside {

namespace {
void SetText(const cs::Ref<cs::Text>& label, const std::string& text) {
  if (label) label->text = text;
}

// The tests run from special to general: an endless car is ENDLESS whatever its price, and price 0
// is caught before the classes. Each limit belongs to the class above it, so 9999 gives CLASS C,
// 10000 gives CLASS B and 40000 gives CLASS S.
std::string RankOf(const RosterData::Car& car) {
  if (car.endless) return "ENDLESS";
  if (car.price == 0) return "STARTER";
  if (car.price < 10000) return "CLASS C";
  if (car.price < 20000) return "CLASS B";
  if (car.price < 40000) return "CLASS A";
  return "CLASS S";
}

}  // namespace

// Builds one entry per roster car in roster order. That order matters because prefCounter is the
// position, and IsSelectionRecommended uses the stored car number directly as an index into this
// list.
std::vector<CarSelectionUI::CarDetails> CarSelectionUI::DetailsFor(const RosterData& roster) {
  std::vector<CarSelectionUI::CarDetails> out;
  for (std::size_t i = 0; i < roster.cars.size(); ++i) {
    const RosterData::Car& car = roster.cars[i];
    CarSelectionUI::CarDetails d;
    d.Name = car.name;
    d.Rank = RankOf(car);
    // Shown figures, about 0..100: thrust per tonne and grip times lock.
    d.acceleration = static_cast<int>(std::lround(car.engineForce / car.mass * 10.0f));
    // Rounded to the nearest whole number rather than cut off: a grip of 1.5 with a steer angle of
    // 33 gives 49.5, shown as 50.
    d.handling = static_cast<int>(std::lround(car.grip * car.steerAngle));
    d.recommendedLevels = car.recommended;
    // Takes the last element as the highest level, which holds only while the roster lists levels
    // in ascending order: {1, 2, 5} gives 5. The empty test is needed because back() on an empty
    // vector is undefined.
    d.recommendedForLevels = car.recommended.empty() ? 0 : car.recommended.back();
    d.fuelCapacity = std::to_string(static_cast<int>(std::lround(car.fuelRange)));
    d.price = car.price;
    d.prefCounter = static_cast<int>(i);
    out.push_back(std::move(d));
  }
  return out;
}

// Compares with the highest level only, so a car listed for {1, 2, 5} also suits level 3.
bool CarSelectionUI::CarDetails::IsRecommendedFor(int level) const {
  // A car suits every level up to the highest it is recommended for.
  return recommendedForLevels >= level;
}

bool CarSelectionUI::IsSelectionRecommended(cs::PlayerPrefs& prefs,
                                            const std::vector<CarDetails>& details) {
  const int selected = prefs.GetInt(prefkeys::kSelectedVehicle, 1);
  const int level = prefs.GetInt(prefkeys::kSelectedLevel, 0);
  // A selection outside the roster (written by hand or by an older build)
  // counts as not recommended rather than reading past the list.
  const CarDetails* s =
      selected >= 0 && selected < static_cast<int>(details.size()) ? &details[selected] : nullptr;
  return s && s->IsRecommendedFor(level);  // recommendedForLevels >= level
}

bool CarSelectionUI::StoreCarRecommended(cs::PlayerPrefs& prefs,
                                         const std::vector<CarDetails>& details) {
  const bool recommended = IsSelectionRecommended(prefs, details);
  prefs.SetInt(prefkeys::kCarRecommended, recommended ? 1 : 0);
  return recommended;
}

// Ownership is the exact text kBought under the car's own key; any other text counts as not owned.
bool CarSelectionUI::IsOwned(cs::PlayerPrefs& prefs, int prefCounter) {
  return prefs.GetString(prefkeys::VehicleKey(prefCounter)) == prefkeys::kBought;
}

void CarSelectionUI::ButtonCue() {
  if (SoundController::instance(engine())) SoundController::instance(engine())->ButtonSoundPlay();
}

void CarSelectionUI::Show(const cs::Ref<cs::GameObject>& object, bool visible) {
  if (object) object->SetActive(visible);
}

void CarSelectionUI::ShowButton(const cs::Ref<cs::Button>& button, bool visible) {
  if (button) button->gameObject().SetActive(visible);
}

// Acts on the car at the current `index`, so callers must hide before they change `index` and show
// afterwards; otherwise the old model stays visible. An index with no model does nothing.
void CarSelectionUI::ShowModel(bool visible) {
  if (index >= 0 && index < static_cast<int>(cars.size())) Show(cars[index], visible);
}

void CarSelectionUI::OnEnable() {
  SetText(cashText, std::to_string(Constants::GetTotalCash(prefs())));
  ShowModel(true);
}

void CarSelectionUI::Start() {
  // The starter car (the entry after the first) is always owned.
  const int count = static_cast<int>(carDetails.size());
  // The starter is found relative to `index`, which is 0 by default, making it entry 1. With fewer
  // than two entries there is no such car and nothing is stored.
  if (index + 1 < count) {
    const int starter = carDetails[index + 1].prefCounter;
    // Written before the ownership test below, so a stored selection of the starter itself passes
    // that test and is kept.
    prefs().SetString(prefkeys::VehicleKey(starter), prefkeys::kBought);
    // The player's choice is kept from visit to visit; only a selection that
    // is missing, outside the roster or not owned falls back to the starter.
    const int selected = prefs().GetInt(prefkeys::kSelectedVehicle, -1);
    // The order matters: the range is checked first, and -1 stands for a missing key, so IsOwned
    // is asked only about a car in the roster.
    const bool kept = selected >= 0 && selected < count && IsOwned(prefs(), selected);
    if (!kept) prefs().SetInt(prefkeys::kSelectedVehicle, starter);
  }
  // The screen opens on the selected car.
  const int selected = prefs().GetInt(prefkeys::kSelectedVehicle, 1);
  for (int i = 0; i < count; ++i)
    if (carDetails[i].prefCounter == selected && i != index) {
      // Must run while `index` still names the model now showing.
      ShowModel(false);
      index = i;
      ShowModel(true);
      break;
    }
  ShowCarDetails();
}

// Redraws all figures and the buttons from the entry at `index` and the store. Exactly one of buy
// and select is meant to show, depending on ownership, so this has to be called after each change
// of `index`.
void CarSelectionUI::ShowCarDetails() {
  if (index < 0 || index >= static_cast<int>(carDetails.size())) return;
  const CarDetails& e = carDetails[index];
  SetText(carName, e.Name);
  SetText(carRank, e.Rank);
  SetText(carAcceleration, std::to_string(e.acceleration));
  SetText(carBrakes, e.fuelCapacity);
  SetText(carHandling, std::to_string(e.handling));
  SetText(carPrice, std::to_string(e.price));
  const bool owned = IsOwned(prefs(), e.prefCounter);
  ShowButton(buyButton, !owned);
  ShowButton(selectButton, owned);
  SetText(selectButtonText,
          prefs().GetInt(prefkeys::kSelectedVehicle, 1) == e.prefCounter ? "Selected" : "Select");
}

void CarSelectionUI::NextButton() {
  // The size is cast to int before 1 is taken off: an empty list gives -1 and the method returns,
  // where unsigned arithmetic would wrap to a huge number. At the last car the press is ignored
  // without a sound, as PreviousButton does at the first.
  if (index >= static_cast<int>(cars.size()) - 1) return;
  ButtonCue();
  ShowModel(false);
  ++index;
  ShowModel(true);
  ShowCarDetails();
}

void CarSelectionUI::PreviousButton() {
  if (index <= 0) return;
  ButtonCue();
  ShowModel(false);
  --index;
  ShowModel(true);
  ShowCarDetails();
}

// Does not test ownership itself; it relies on ShowCarDetails showing this button for owned cars
// only.
void CarSelectionUI::SelectCarButton() {
  ButtonCue();
  if (index < 0 || index >= static_cast<int>(carDetails.size())) return;
  const int counter = carDetails[index].prefCounter;
  if (prefs().GetInt(prefkeys::kSelectedVehicle, 0) != counter)
    prefs().SetInt(prefkeys::kSelectedVehicle, counter);
  SetText(selectButtonText, "Selected");
}

// Buys the shown car when the cash covers it, otherwise opens a popup that explains the refusal.
// The popup covers two cases, already owned and too little cash, and hides the model until
// DeActivateNoCashPopup shows it again.
void CarSelectionUI::BuyButtonPressed() {
  ButtonCue();
  if (index < 0 || index >= static_cast<int>(carDetails.size())) return;
  const CarDetails& e = carDetails[index];
  const bool owned = IsOwned(prefs(), e.prefCounter);
  // Cash equal to the price is enough. The ownership test keeps a second press from charging for
  // the same car again.
  if (Constants::GetTotalCash(prefs()) >= e.price && !owned) {
    {
      // The car, its price and its selection reach the store in one write.
      cs::PrefTransaction together(prefs());
      prefs().SetString(prefkeys::VehicleKey(e.prefCounter), prefkeys::kBought);
      Constants::ConsumeTotalCash(prefs(), e.price);
      // The F1 has an extra flag besides its vehicle key, matched by exact name, so renaming the
      // roster entry would stop the flag being set.
      if (e.Name == "F1") prefs().SetString(prefkeys::kF1Bought, prefkeys::kTrue);
      prefs().SetInt(prefkeys::kSelectedVehicle, e.prefCounter);
    }
    // The wallet shows in two places, the main menu and this screen; both are read again from the
    // store after the purchase block has closed.
    if (MainMenuManager::instance(engine()))
      MainMenuManager::instance(engine())->UpdateCashText(Constants::GetTotalCash(prefs()));
    SetText(cashText, std::to_string(Constants::GetTotalCash(prefs())));
    ShowButton(buyButton, false);
    ShowButton(selectButton, true);
    // The bought car is the selected one, and says so.
    SetText(selectButtonText, "Selected");
    Emit("car_bought", {{"car", std::int64_t{e.prefCounter}},
                        {"name", e.Name},
                        {"price", std::int64_t{e.price}},
                        {"cash", std::int64_t{Constants::GetTotalCash(prefs())}}});
    return;
  }
  Show(noCashPopupPanel, true);
  if (owned) {
    SetText(popUpHeadingText, "CAR BOUGHT");
    SetText(popUpDetailsText, "YOU HAVE ALREADY BOUGHT THIS CAR ");
  } else {
    SetText(popUpDetailsText, "SORRY YOU DON'T HAVE ENOUGH COINS TO BUY THIS CAR");
    // Clears the heading, since the popup is shared and could still read "CAR BOUGHT" from an
    // earlier press.
    SetText(popUpHeadingText, "");
  }
  ShowModel(false);
}

void CarSelectionUI::DeActivateNoCashPopup() {
  Show(noCashPopupPanel, false);
  ShowModel(true);
  ButtonCue();
}

void CarSelectionUI::DeActivateCarRecommendationPopup() {
  Show(carRecommendationPopup, false);
  ButtonCue();
}

void CarSelectionUI::Exit() {
  ButtonCue();
  ShowModel(false);
}

// A race with an unsuited car takes two calls: with level 5 stored and a car good up to 3, the
// first opens the popup and returns, the second finds showCarWarning set and loads. Endless mode
// skips the warning.
void CarSelectionUI::LoadGamePlay(bool raceMode) {
  ButtonCue();
  const bool recommended = IsSelectionRecommended(prefs(), carDetails);
  // The warning comes once per visit, before anything is stored.
  if (raceMode && !recommended && !showCarWarning) {
    Show(carRecommendationPopup, true);
    // Closing the popup leaves this flag set, which is what lets the next press through.
    showCarWarning = true;
    isCarRecommended = false;
    return;
  }
  prefs().SetInt(prefkeys::kMode, raceMode ? prefkeys::kModeLevels : prefkeys::kModeEndless);
  // Stored before the scene change, together with the mode, so both values are in the preferences
  // when the gameplay scene loads.
  isCarRecommended = StoreCarRecommended(prefs(), carDetails);
  Show(carRecommendationPopup, false);
  ShowModel(false);
  Show(loadingScreen, true);
  if (AdsManager::Instance(engine())) AdsManager::Instance(engine())->OnLoading();
  sceneManager().LoadScene(kGameplayScene);
}

}  // namespace curbside
