#pragma once
// The vehicle screen of the mission-mode menu: shows one vehicle at a time
// with its stats (browsing wraps round at both ends), keeps a lock over
// vehicles not owned, sells vehicles and paint colours for wallet cash
// through the confirmation dialog (PurchasingPopUp), paints the shown
// vehicle with an owned colour, and hands back to the hub.
//
// Its ownership records are its own: "MissionVehicle_" + i (int, 1 owned;
// the presence of "MissionVehicle_0" marks them initialised, vehicle 0 owned
// from the start) and "Color_" + i. The main menu's car screen keeps its
// "Vehicle_" + n texts; neither screen touches the other's keys. The shown
// vehicle and the picked colour go to "SelectedVehicle" and
// "SelectedVehicleColor"; nothing else reads them.
//
// Paint covers the whole vehicle: the body and every part built in the
// body's colour (a pickup's bed walls, an F1's tub and nose), found once
// when the screen wakes. Each vehicle keeps its colour ("MissionPaint_" +
// i, an owned colour's index) and shows it again whenever it is shown, also
// after leaving the menu and coming back.
//
// A purchase is decided when the dialog opens: the item and its price are
// fixed then, and Yes buys only that item, only if it is not owned and the
// wallet holds its price, debiting and granting in one step.
//
// The vehicle arrays are meant to cover the same vehicles and the colour
// arrays the same colours; where they differ, what is missing is skipped.
// Lifetime: an object of the "MissionMenu" scene.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/mesh/Material.h"

namespace cs {
class PlayerPrefs;
class Button;
class MeshRenderer;
class Text;
}  // namespace cs

namespace curbside {

class SoundController;
class UIController;

class VehicleSelection : public cs::Component {
 public:
  std::vector<cs::Ref<cs::GameObject>> vehicleList;
  // Per vehicle, the body whose MeshRenderer is repainted.
  std::vector<cs::Ref<cs::GameObject>> vehicleBodyList;
  // The paint choices; their colour is copied onto the body.
  std::vector<cs::Material> vehicleColorList;
  int Counter = 0;
  int ColorCounter = 0;
  cs::Ref<SoundController> soundController;
  cs::Ref<cs::GameObject> loadingPanel;
  cs::Ref<cs::GameObject> vehicleSelection_UI;
  cs::Ref<cs::GameObject> MsgPopUp;
  cs::Ref<cs::GameObject> carsPanel;
  // The object back brings again (the hub's panel in this build).
  cs::Ref<cs::GameObject> mainCam;
  // One lock per vehicle in the strip; its length is the vehicle count.
  std::vector<cs::Ref<cs::GameObject>> vehicle_LowerLockList;
  std::vector<cs::Ref<cs::GameObject>> ColorBtnList;
  std::vector<cs::Ref<cs::Button>> ColorList;
  cs::Ref<cs::GameObject> vehicle_CenterLock;
  cs::Ref<cs::GameObject> buyBtn;
  cs::Ref<cs::Button> continueBtn;
  cs::Ref<cs::Text> vehicleBuy_txt;
  std::vector<cs::Ref<cs::GameObject>> StatsList;
  cs::Ref<UIController> uicontroller;
  std::vector<int> vehiclePriceList{5, 6, 7, 8, 10, 12};
  std::vector<int> colorPriceList{10, 15, 20, 25, 30};
  // Carries a PurchasingPopUp.
  cs::Ref<cs::GameObject> purchasingPopUp;

  void Awake() override;
  void Start() override;

  void ArrowBtnClicked(const std::string& arrowName);
  void DirectVehicleShow(int index);
  void vehicleBuyBtnClicked();
  void ColorBuyBtnClicked(int index);
  // The dialog's Yes: buys the vehicle / colour fixed when it opened.
  // Returns whether it was bought now.
  bool PurchaseVehicle(int index);
  bool PurchaseColor(int index);
  // The shown vehicle and the last colour asked for.
  void PurchaseActiveVehicle();
  void PurchaseActiveColor();
  void ColorClicked(int index);
  void ContinueBtnClicked();
  void BackBtnClicked();
  void BackBtnPopUp();
  void WatchVideoGetEnergy();
  void UnlimitedEnergyClicked();

  void ShowVehicle();
  void InitVehicleLock();
  void VehicleLowerLocksEnable();
  void CenterLock();
  void ColorEnable();
  void StatsShow();
  void SetSelectedVehicle(int index);
  void SetSelectedVehicleColor(int index);

  int VehicleCount() const;
  int ColorCount() const;
  static bool IsVehicleOwned(cs::PlayerPrefs& prefs, int index);
  static bool IsColorOwned(cs::PlayerPrefs& prefs, int index);
  int VehiclePrice(int index) const;
  int ColorPrice(int index) const;

 private:
  void ButtonCue();
  void OpenPurchase(bool vehicle, int item, int price);
  // Finds the painted renderers of every vehicle (before any repaint).
  void FindPaintedParts();
  void Paint(int vehicle, int color);
  // The vehicle's stored colour, when it names an owned colour.
  void ShowStoredPaint(int vehicle);
  // Per vehicle: the body and the parts that share its paint.
  std::vector<std::vector<cs::Ref<cs::MeshRenderer>>> painted_;
};

}  // namespace curbside
