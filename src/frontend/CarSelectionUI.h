#pragma once
// The car screen of the main menu: shows the roster one car at a time (its
// model and figures), buys a car with the wallet's cash, selects an owned
// car, and starts play. Starting play stores "Mode" and whether the selected
// car suits the selected level ("CarRecommended"), reports the loading
// placement and loads "GamePlay". The roster is the one the gameplay scene
// drives: entry i is car number i ("SelectedVehicle_", "Vehicle_i").
//
// Lifetime: an object of the menu scene; `index` and the one-time warning
// start afresh with every menu visit, and the selection returns to the
// starter car (entry 1) when the screen starts.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace cs {
class PlayerPrefs;
class Button;
class Text;
}  // namespace cs

namespace curbside {

struct RosterData;

class CarSelectionUI : public cs::Component {
 public:
  static constexpr const char* kGameplayScene = "GamePlay";

  // One roster entry as the screen shows it.
  struct CarDetails {
    std::string Name;  // the entry named exactly "F1" is the F1 car
    std::string Rank;
    int acceleration = 0;
    int handling = 0;
    // Highest level the car suits (shown); 0 when it suits none.
    int recommendedForLevels = 0;
    // The level numbers the car suits, sorted: the recommendation test.
    std::vector<int> recommendedLevels;
    std::string fuelCapacity;
    int price = 0;
    // Car number in the store keys and in the gameplay roster; equals the
    // entry's position in carDetails.
    int prefCounter = 0;

    bool IsRecommendedFor(int level) const;
  };

  std::vector<cs::Ref<cs::GameObject>> cars;
  std::vector<CarDetails> carDetails;
  cs::Ref<cs::GameObject> loadingScreen;
  cs::Ref<cs::GameObject> noCashPopupPanel;
  cs::Ref<cs::GameObject> carRecommendationPopup;
  cs::Ref<cs::Text> carName, carRank, carAcceleration, carHandling, carPrice, carBrakes;
  cs::Ref<cs::Text> cashText;
  cs::Ref<cs::Button> buyButton, selectButton;
  cs::Ref<cs::Text> selectButtonText;
  cs::Ref<cs::Text> popUpHeadingText, popUpDetailsText;

  int index = 0;
  bool showCarWarning = false;
  bool isCarRecommended = true;

  void OnEnable() override;
  void Start() override;

  void ShowCarDetails();
  void NextButton();
  void PreviousButton();
  void SelectCarButton();
  void BuyButtonPressed();
  void DeActivateNoCashPopup();
  void DeActivateCarRecommendationPopup();
  void Exit();
  // raceMode: the level mode (the play button); false: the endless mode
  // (the main menu's F1 shortcut).
  void LoadGamePlay(bool raceMode);

  // The screen's entries for the gameplay roster, in car-number order.
  static std::vector<CarDetails> DetailsFor(const RosterData& roster);
  // Whether the roster entry's car is owned ("Vehicle_n" is "Bought").
  static bool IsOwned(cs::PlayerPrefs& prefs, int prefCounter);
  // Whether the stored car ("SelectedVehicle_", default 1) suits the stored
  // level ("SelectedLevel", default 0); a car outside `details` does not.
  static bool IsSelectionRecommended(cs::PlayerPrefs& prefs,
                                     const std::vector<CarDetails>& details);
  // Stores "CarRecommended" from IsSelectionRecommended, as play does; the
  // command line's --level and --car use it too. Returns what it stored.
  static bool StoreCarRecommended(cs::PlayerPrefs& prefs, const std::vector<CarDetails>& details);

 private:
  void ButtonCue();
  void ShowModel(bool visible);
  static void Show(const cs::Ref<cs::GameObject>& object, bool visible);
  static void ShowButton(const cs::Ref<cs::Button>& button, bool visible);
};

}  // namespace curbside
