/*
 * Plays the mission menu as a queue of small steps. Start builds the queue for one visit; Update
 * runs at most one step per delay and moves on only when the step returns true. The privacy pop-up
 * and the daily gift are dealt with before the queue. Starting a mission leaves the scene, so
 * progress through the modes is kept in MenuRun and the next visit queues only those not yet
 * started. With none left, the visit shops for a vehicle and a color, writes the summary and
 * returns to the main menu.
 */
#include "frontend/MissionAutoplay.h"

#include <string>

#include "core/Constants.h"
#include "core/PrefKeys.h"
#include "frontend/CarSelectionUI.h"
#include "frontend/DailyBonusUiController.h"
#include "frontend/FreeCashPanel.h"
#include "frontend/LevelSelection.h"
#include "frontend/MenuRun.h"
#include "frontend/PolicyUI.h"
#include "frontend/UIController.h"
#include "frontend/VehicleSelection.h"
#include "platform/engine/GameEvents.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"

namespace curbside {

// Returns an index, or -1 when nothing qualifies; a negative price is never bought. The strict
// comparison keeps the first of equal prices: 500, 200, 200 with 300 cash and nothing owned gives
// 1.
int MissionAutoplay::CheapestAffordable(const std::vector<int>& prices,
                                        const std::function<bool(int)>& owned, int cash) {
  int best = -1;
  for (int i = 0; i < static_cast<int>(prices.size()); ++i) {
    if (owned(i) || prices[i] > cash || prices[i] < 0) continue;
    if (best < 0 || prices[i] < prices[best]) best = i;
  }
  return best;
}

void MissionAutoplay::Press(const cs::Ref<cs::Button>& button) {
  if (button) button->Press();
}

// The steps are only stored here. Their conditions are evaluated when Update reaches them, so the
// shopping steps see the targets that PlanVehicleShop has set by then.
void MissionAutoplay::Start() {
  steps_.push_back([this] {
    Press(freeCashButton);
    return true;
  });
  steps_.push_back([this] {
    if (auto* cash = FindObjectOfType<FreeCashPanel>()) cash->CollectTimerReward();
    return true;
  });
  steps_.push_back([this] {
    if (auto* cash = FindObjectOfType<FreeCashPanel>()) cash->ClosePanel(FreeCashPanel::kMainPanel);
    return true;
  });
  // One mission a mode: open the mode, pick level 1 and play it. The
  // mission's end screen comes back here (a new visit), which goes on with
  // the next mode; once every mode was played, the visit shops.
  for (std::size_t m = 0; m < modeButtons.size(); ++m) {
    // The count doubles as the index of the next mode: after one mode played, index 0 is skipped
    // and the queue starts at 1.
    if (static_cast<int>(m) < MenuRun::Of(engine()).missionModesPlayed) continue;
    // m is captured by value, because the loop variable is gone when the step runs.
    steps_.push_back([this, m] {
      Press(modeButtons[m]);
      return true;
    });
    steps_.push_back([this] {
      if (levelScreen && !levelScreen->levelList.empty() && levelScreen->levelList[0])
        if (auto* tile = levelScreen->levelList[0]->GetComponent<cs::Button>()) tile->Press();
      return true;
    });
    steps_.push_back([this] {
      if (levelScreen && levelScreen->playBtn)
        if (auto* play = levelScreen->playBtn->GetComponent<cs::Button>()) {
          // Raised before the press, so a mode counts as played once its play button is pressed,
          // and a later visit does not open it again.
          ++MenuRun::Of(engine()).missionModesPlayed;
          play->Press();
        }
      return true;
    });
    // Runs only if the play press left no load pending; it leaves the level screen so that the
    // next mode's button can be pressed.
    steps_.push_back([this] {
      if (levelScreen) levelScreen->BackBtnClicked();
      return true;
    });
  }
  steps_.push_back([this] {
    Press(vehiclesButton);
    return true;
  });
  // Planned here and not in Start, so that the wallet includes the free cash collected by the
  // earlier steps.
  steps_.push_back([this] {
    PlanVehicleShop();
    return true;
  });
  // Browse to the vehicle, one arrow press a step.
  steps_.push_back([this] {
    // Returning false runs this step again after the next delay. If each arrow press moves Counter
    // up by one, going from 0 to 2 takes two presses and a third run that returns true.
    if (!vehicleScreen || vehicleTarget_ < 0 || vehicleScreen->Counter == vehicleTarget_)
      return true;
    Press(nextVehicle);
    return false;
  });
  steps_.push_back([this] {
    if (vehicleTarget_ >= 0) Press(vehicleBuy);
    return true;
  });
  // A purchase takes two presses in separate steps, the buy button and then purchaseYes; the color
  // purchase below confirms through the same button.
  steps_.push_back([this] {
    if (vehicleTarget_ >= 0) Press(purchaseYes);
    return true;
  });
  // The target was chosen from ColorCount, while the buttons are a separate list that may be
  // shorter, hence the upper bound.
  steps_.push_back([this] {
    if (colorTarget_ >= 0 && colorTarget_ < static_cast<int>(colorBuyButtons.size()))
      Press(colorBuyButtons[colorTarget_]);
    return true;
  });
  steps_.push_back([this] {
    if (colorTarget_ >= 0) Press(purchaseYes);
    return true;
  });
  steps_.push_back([this] {
    if (colorTarget_ >= 0 && colorTarget_ < static_cast<int>(colorPickButtons.size()))
      Press(colorPickButtons[colorTarget_]);
    return true;
  });
  steps_.push_back([this] {
    Press(vehicleBack);
    return true;
  });
  // The summary needs vehicleScreen, so it is written before leaving. The flag is set before the
  // press because MenuAutoplay reads it in the main menu, to end the run instead of opening this
  // menu again.
  steps_.push_back([this] {
    WriteSummary();
    MenuRun::Of(engine()).missionAutoplayFinished = true;
    Press(mainMenuButton);
    return true;
  });
}

void MissionAutoplay::PlanVehicleShop() {
  if (!vehicleScreen) return;
  const int cash = Constants::GetTotalCash(prefs());
  std::vector<int> vehiclePrices(vehicleScreen->VehicleCount());
  for (int i = 0; i < static_cast<int>(vehiclePrices.size()); ++i)
    vehiclePrices[i] = vehicleScreen->VehiclePrice(i);
  vehicleTarget_ = CheapestAffordable(
      vehiclePrices, [this](int i) { return VehicleSelection::IsVehicleOwned(prefs(), i); }, cash);
  // The color may use only what the vehicle leaves: 1000 cash and a vehicle at 700 leave 300.
  // Without a vehicle the whole wallet counts.
  const int left = vehicleTarget_ >= 0 ? cash - vehiclePrices[vehicleTarget_] : cash;
  std::vector<int> colorPrices(vehicleScreen->ColorCount());
  for (int i = 0; i < static_cast<int>(colorPrices.size()); ++i)
    colorPrices[i] = vehicleScreen->ColorPrice(i);
  colorTarget_ = CheapestAffordable(
      colorPrices, [this](int i) { return VehicleSelection::IsColorOwned(prefs(), i); }, left);
}

void MissionAutoplay::Update() {
  const double now = time().unscaledTime();
  if (nextAt_ < 0.0) nextAt_ = now + stepDelay;
  if (now + 1e-9 < nextAt_ || sceneManager().loadPending()) return;
  nextAt_ = now + stepDelay;
  // The privacy pop-up covers the menu until it is answered.
  for (auto* policy : FindObjectsOfType<PolicyUI>())
    if (policy->gameObject().name == "PrivacyPopUp") {
      // Returning here leaves next_ alone, so the queue resumes where it stood once the pop-up is
      // gone.
      policy->AgreeBtn();
      return;
    }
  // The daily gift: today's day when it is pressable, then close.
  if (dailyBonus && dailyBonus->gameObject().activeInHierarchy()) {
    // One day is pressed per turn; the panel is closed on a later turn, when no day is
    // interactable any more.
    for (auto& day : dailyBonus->RewardImages)
      if (day && day->IsInteractable()) {
        day->Press();
        return;
      }
    dailyBonus->ClosePress();
    return;
  }
  // After the last step the visit stays idle.
  if (next_ >= steps_.size()) return;
  if (steps_[next_]()) ++next_;
}

void MissionAutoplay::WriteSummary() {
  // Joins the owned numbers with commas: 0 and 2 owned out of three give "0,2", none gives an
  // empty string.
  auto list = [](int count, const std::function<bool(int)>& owned) {
    std::string out;
    for (int i = 0; i < count; ++i) {
      if (!owned(i)) continue;
      if (!out.empty()) out += ',';
      out += std::to_string(i);
    }
    return out;
  };
  auto& events = this->events();
  if (vehicleScreen) {
    events.SetSummary("mission_vehicles_owned", list(vehicleScreen->VehicleCount(), [this](int i) {
                        return VehicleSelection::IsVehicleOwned(prefs(), i);
                      }));
    events.SetSummary("mission_colors_owned", list(vehicleScreen->ColorCount(), [this](int i) {
                        return VehicleSelection::IsColorOwned(prefs(), i);
                      }));
  }
  events.SetSummary("SelectedVehicleColor",
                    std::int64_t{prefs().GetInt(prefkeys::kSelectedVehicleColor, 0)});
  // Modes count from 1 in the keys, unlike the indices of modeButtons, so the bound is inclusive.
  for (int m = 1; m <= UIController::kMissionModes; ++m)
    events.SetSummary(prefkeys::MissionModeKey(m),
                      std::int64_t{prefs().GetInt(prefkeys::MissionModeKey(m), 0)});
  events.SetSummary("wallet", std::int64_t{Constants::GetTotalCash(prefs())});
  // The main menu's car screen keeps its own records: show they survived.
  constexpr int kCarsChecked = 32;
  // Covers the numbers 0 to 31. IsOwned takes a car's prefCounter, so these are not roster
  // positions.
  events.SetSummary("cars_owned", list(kCarsChecked, [this](int i) {
                      return CarSelectionUI::IsOwned(prefs(), i);
                    }));
}

}  // namespace curbside
