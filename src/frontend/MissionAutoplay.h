#pragma once
// The mission menu's half of --autoplay: agrees to the privacy pop-up and
// collects the daily gift when they come, collects free cash when it is
// ready, visits each mission mode (opens it, picks level 1, presses play
// and back), opens the vehicle screen, buys the cheapest vehicle and the
// cheapest paint colour the wallet affords that are not owned yet, applies
// the colour, goes back, writes the mission records to the run's summary
// and returns to "MainMenu", whose autoplay then ends the run.
//
// One press every `stepDelay` seconds of real time, like MenuAutoplay.
// Lifetime: an object of the "MissionMenu" scene; `finished` lives for the run.
#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace cs {
class Button;
}

namespace curbside {

class DailyBonusUiController;
class LevelSelection;
class VehicleSelection;

class MissionAutoplay : public cs::Component {
 public:
  float stepDelay = 0.4f;
  std::vector<cs::Ref<cs::Button>> modeButtons;
  cs::Ref<LevelSelection> levelScreen;
  cs::Ref<cs::Button> vehiclesButton;
  cs::Ref<VehicleSelection> vehicleScreen;
  cs::Ref<cs::Button> vehicleBuy, nextVehicle, purchaseYes, vehicleBack;
  std::vector<cs::Ref<cs::Button>> colorBuyButtons, colorPickButtons;
  cs::Ref<cs::Button> mainMenuButton;
  cs::Ref<cs::Button> freeCashButton;
  cs::Ref<DailyBonusUiController> dailyBonus;

  void Start() override;
  void Update() override;

  // The cheapest item not owned whose price the wallet covers, or -1.
  static int CheapestAffordable(const std::vector<int>& prices,
                                const std::function<bool(int)>& owned, int cash);
  // The mission records into the run's summary: owned mission vehicles and
  // colours, the picked colour, each mode's unlocked levels, the wallet,
  // and the cars owned on the main menu's car screen.
  void WriteSummary();

 private:
  // One press; false when the step must wait (it is tried again next time).
  using Step = std::function<bool()>;
  void Press(const cs::Ref<cs::Button>& button);
  void PlanVehicleShop();

  std::vector<Step> steps_;
  std::size_t next_ = 0;
  double nextAt_ = -1.0;
  int vehicleTarget_ = -1;
  int colorTarget_ = -1;
};

}  // namespace curbside
