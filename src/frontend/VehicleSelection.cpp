/*
 * Drives the vehicle screen from two indexes, Counter for the shown vehicle and ColorCounter for
 * the last colour asked for, with ownership, prices paid and paint kept in the preferences.
 * Browsing changes Counter and calls ShowVehicle, which redraws everything that depends on it.
 * Buying goes through OpenPurchase, which fills in the dialog, and later through PurchaseVehicle
 * or PurchaseColor, which check again, debit, grant and refresh the locks. The widgets hold no
 * state of their own: after any change to ownership, the matching lock methods must run again.
 */
#include "frontend/VehicleSelection.h"

#include <string>

#include "audio/SoundController.h"
#include "core/Constants.h"
#include "core/PrefKeys.h"
#include "frontend/PurchasingPopUp.h"
#include "frontend/UIController.h"
#include "platform/engine/Log.h"
#include "platform/mesh/MeshRenderer.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PrefTransaction.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace curbside {

namespace {
template <typename T>
T* At(const std::vector<cs::Ref<T>>& list, int i) {
  // A bad index gives null, just like an empty reference, and Show ignores null. That pair lets
  // lists of unequal length be walked without checks at each call.
  return i >= 0 && i < static_cast<int>(list.size()) ? list[i].Get() : nullptr;
}
void Show(cs::GameObject* object, bool visible) {
  if (object) object->SetActive(visible);
}
}  // namespace

int VehicleSelection::VehicleCount() const {
  return static_cast<int>(vehicle_LowerLockList.size());
}

int VehicleSelection::ColorCount() const {
  return static_cast<int>(ColorBtnList.size());
}

bool VehicleSelection::IsVehicleOwned(cs::PlayerPrefs& prefs, int index) {
  // A key that was never written reads as 0, so an unknown vehicle counts as not owned.
  return prefs.GetInt(prefkeys::MissionVehicleKey(index), 0) == 1;
}

bool VehicleSelection::IsColorOwned(cs::PlayerPrefs& prefs, int index) {
  return prefs.GetInt(prefkeys::ColorKey(index), 0) == 1;
}

int VehicleSelection::VehiclePrice(int index) const {
  // -1 means "no price" and blocks a sale; 0 would be a valid price.
  return index >= 0 && index < static_cast<int>(vehiclePriceList.size()) ? vehiclePriceList[index]
                                                                         : -1;
}

int VehicleSelection::ColorPrice(int index) const {
  return index >= 0 && index < static_cast<int>(colorPriceList.size()) ? colorPriceList[index] : -1;
}

void VehicleSelection::ButtonCue() {
  if (soundController) soundController->ButtonSoundPlay();
}

void VehicleSelection::Awake() {
  // Must come before ShowVehicle, which applies the stored colour through the lists filled here.
  FindPaintedParts();
  ShowVehicle();
  soundController = FindObjectOfType<SoundController>();
}

void VehicleSelection::Start() {
  uicontroller = FindObjectOfType<UIController>();
  // On a first run, Awake has already drawn the locks with no ownership records, so even vehicle 0
  // looked locked. The records are written here first and the locks then drawn again.
  InitVehicleLock();
  VehicleLowerLocksEnable();
  CenterLock();
  ColorEnable();
}

void VehicleSelection::ShowVehicle() {
  // Every model is hidden before one is shown, so the previous vehicle needs no tracking.
  for (auto& model : vehicleList) Show(model.Get(), false);
  Show(At(vehicleList, Counter), true);
  ShowStoredPaint(Counter);
  SetSelectedVehicle(Counter);
  StatsShow();
  CenterLock();
  ColorEnable();
}

void VehicleSelection::SetSelectedVehicle(int index) {
  prefs().SetInt(prefkeys::kMissionSelectedVehicle, index);
}

void VehicleSelection::SetSelectedVehicleColor(int index) {
  prefs().SetInt(prefkeys::kSelectedVehicleColor, index);
}

void VehicleSelection::InitVehicleLock() {
  // Without this return, each visit would reset the bought vehicles to locked.
  if (prefs().HasKey(prefkeys::MissionVehicleKey(0))) return;
  for (int i = 0; i < VehicleCount(); ++i)
    prefs().SetInt(prefkeys::MissionVehicleKey(i), i == 0 ? 1 : 0);
}

void VehicleSelection::VehicleLowerLocksEnable() {
  for (int i = 0; i < VehicleCount(); ++i)
    Show(At(vehicle_LowerLockList, i), !IsVehicleOwned(prefs(), i));
}

void VehicleSelection::CenterLock() {
  // The lock and the buy button go together, and Continue is usable only when both are hidden, so
  // an unowned vehicle can be looked at but not taken further.
  const bool owned = IsVehicleOwned(prefs(), Counter);
  Show(vehicle_CenterLock.Get(), !owned);
  Show(buyBtn.Get(), !owned);
  if (continueBtn) continueBtn->interactable = owned;
  if (vehicleBuy_txt) {
    const int price = VehiclePrice(Counter);
    vehicleBuy_txt->text = price < 0 ? "" : std::to_string(price);
  }
}

void VehicleSelection::ColorEnable() {
  for (int i = 0; i < ColorCount(); ++i) {
    const bool owned = IsColorOwned(prefs(), i);
    // The ColorBtnList entry shows while the colour is still for sale; the ColorList button can be
    // pressed only once it is owned.
    Show(At(ColorBtnList, i), !owned);
    if (cs::Button* pick = At(ColorList, i)) pick->interactable = owned;
  }
}

void VehicleSelection::StatsShow() {
  for (auto& stats : StatsList) Show(stats.Get(), false);
  Show(At(StatsList, Counter), true);
}

void VehicleSelection::ArrowBtnClicked(const std::string& arrowName) {
  const int count = static_cast<int>(vehicleList.size());
  if (count > 0) {
    // Any name other than "Left" steps forward. With six models, "Left" from 0 gives 5 and a step
    // forward from 5 gives 0.
    if (arrowName == "Left")
      Counter = Counter <= 0 ? count - 1 : Counter - 1;
    else
      Counter = Counter >= count - 1 ? 0 : Counter + 1;
  }
  ShowVehicle();
  ButtonCue();
}

void VehicleSelection::DirectVehicleShow(int index) {
  Counter = index;
  ShowVehicle();
  ButtonCue();
}

void VehicleSelection::OpenPurchase(bool vehicle, int item, int price) {
  auto* dialog = purchasingPopUp ? purchasingPopUp->GetComponent<PurchasingPopUp>() : nullptr;
  if (!dialog || price < 0) {
    cs::Log::Warning("the vehicle screen has no purchase dialog or no price for item {}", item);
    return;
  }
  dialog->PurchasingType = vehicle;
  dialog->item = item;
  dialog->price = price;
  // Cash equal to the price is enough: 8 in the wallet buys a vehicle priced 8, while 7 opens the
  // dialog with `isPurchase` false.
  dialog->isPurchase = Constants::GetTotalCash(prefs()) >= price;
  purchasingPopUp->SetActive(true);
  // Built afresh even when it was open already: an open "buy" form must not
  // stand for an item the wallet cannot pay.
  dialog->PopUpInit();
}

void VehicleSelection::vehicleBuyBtnClicked() {
  if (IsVehicleOwned(prefs(), Counter)) return;
  OpenPurchase(true, Counter, VehiclePrice(Counter));
}

void VehicleSelection::ColorBuyBtnClicked(int index) {
  // Recorded before the ownership check, so PurchaseActiveColor refers to the colour last pressed.
  ColorCounter = index;
  if (IsColorOwned(prefs(), index)) return;
  OpenPurchase(false, index, ColorPrice(index));
}

bool VehicleSelection::PurchaseVehicle(int index) {
  const int price = VehiclePrice(index);
  // Everything is checked again because the wallet or the ownership may have changed since the
  // dialog opened. A second Yes for the same vehicle finds it owned and returns false without a
  // second debit.
  if (index < 0 || index >= VehicleCount() || price < 0 || IsVehicleOwned(prefs(), index) ||
      Constants::GetTotalCash(prefs()) < price)
    return false;
  {
    // The price and the vehicle reach the store in one write.
    cs::PrefTransaction together(prefs());
    Constants::ConsumeTotalCash(prefs(), price);
    prefs().SetInt(prefkeys::MissionVehicleKey(index), 1);
  }
  // The balance is read after the debit, so the event carries what is left: 20 in cash and a price
  // of 8 report 12.
  Emit("mission_vehicle_bought", {{"vehicle", std::int64_t{index}},
                                  {"price", std::int64_t{price}},
                                  {"cash", std::int64_t{Constants::GetTotalCash(prefs())}}});
  if (uicontroller) uicontroller->UpdateTotalCashUI();
  // Follows the vehicle on show, which need not be `index`; the strip below is redrawn for all
  // vehicles.
  CenterLock();
  VehicleLowerLocksEnable();
  return true;
}

bool VehicleSelection::PurchaseColor(int index) {
  const int price = ColorPrice(index);
  // The same gate as for vehicles, with the colour count taken from ColorBtnList; a refusal leaves
  // wallet and records untouched.
  if (index < 0 || index >= ColorCount() || price < 0 || IsColorOwned(prefs(), index) ||
      Constants::GetTotalCash(prefs()) < price)
    return false;
  {
    // The price and the colour reach the store in one write.
    cs::PrefTransaction together(prefs());
    Constants::ConsumeTotalCash(prefs(), price);
    prefs().SetInt(prefkeys::ColorKey(index), 1);
  }
  Emit("mission_color_bought", {{"color", std::int64_t{index}},
                                {"price", std::int64_t{price}},
                                {"cash", std::int64_t{Constants::GetTotalCash(prefs())}}});
  if (uicontroller) uicontroller->UpdateTotalCashUI();
  ColorEnable();
  return true;
}

void VehicleSelection::PurchaseActiveVehicle() {
  PurchaseVehicle(Counter);
}

void VehicleSelection::PurchaseActiveColor() {
  PurchaseColor(ColorCounter);
}

void VehicleSelection::ColorClicked(int index) {
  if (index < 0 || index >= static_cast<int>(vehicleColorList.size())) return;
  Paint(Counter, index);
  ButtonCue();
  SetSelectedVehicleColor(index);
  // The key above holds just the latest pick; this one is kept per vehicle, and ShowStoredPaint
  // reads it to restore the colour.
  if (Counter >= 0) prefs().SetInt(prefkeys::MissionPaintKey(Counter), index);
  Emit("mission_color_applied",
       {{"vehicle", std::int64_t{Counter}}, {"color", std::int64_t{index}}});
}

void VehicleSelection::FindPaintedParts() {
  // One entry per body, left empty where the body or its renderer is missing, so that indexes
  // still match vehicleBodyList.
  painted_.assign(vehicleBodyList.size(), {});
  for (std::size_t v = 0; v < vehicleBodyList.size(); ++v) {
    cs::GameObject* body = vehicleBodyList[v].Get();
    auto* look = body ? body->GetComponent<cs::MeshRenderer>() : nullptr;
    if (!look) continue;
    // The body's own colour marks the painted parts; trim, glass, lamps and
    // wheels have colours of their own.
    const glm::vec4 paint = look->material().color;
    // The match is exact in all four channels. It has to see the original colours: on a body
    // already repainted in the colour of its trim, the trim would be taken for paint too.
    for (cs::MeshRenderer* r : body->GetComponentsInChildren<cs::MeshRenderer>(true))
      if (r->material().color == paint) painted_[v].emplace_back(r);
  }
}

void VehicleSelection::Paint(int vehicle, int color) {
  if (vehicle < 0 || vehicle >= static_cast<int>(painted_.size())) return;
  if (color < 0 || color >= static_cast<int>(vehicleColorList.size())) return;
  for (auto& part : painted_[vehicle])
    if (cs::MeshRenderer* r = part.Get()) {
      // Works on a copy and changes the colour alone, so the part keeps the rest of its own
      // material.
      cs::Material paint = r->material();
      paint.color = vehicleColorList[color].color;
      r->SetMaterial(paint);
    }
}

void VehicleSelection::ShowStoredPaint(int vehicle) {
  if (vehicle < 0) return;
  const std::string key = prefkeys::MissionPaintKey(vehicle);
  // A vehicle never painted keeps the colour it was built with.
  if (!prefs().HasKey(key)) return;
  const int color = prefs().GetInt(key, -1);
  // Paint is applied only for an owned colour, and Paint itself skips an index beyond the colour
  // list.
  if (IsColorOwned(prefs(), color)) Paint(vehicle, color);
}

void VehicleSelection::ContinueBtnClicked() {
  // Viewpoint 0 is the camera's other place, away from the mission view that Back returns to.
  if (uicontroller) uicontroller->GlideTo(0);
  ButtonCue();
  Show(loadingPanel.Get(), true);
  Show(vehicleSelection_UI.Get(), false);
}

void VehicleSelection::BackBtnClicked() {
  if (uicontroller) uicontroller->GlideTo(UIController::kMissionView);
  ButtonCue();
  Show(vehicleSelection_UI.Get(), false);
  Show(mainCam.Get(), true);
  // Refreshed last, once the hub's panel is showing again, so the cash text there matches the
  // wallet.
  if (auto* hub = FindObjectOfType<UIController>()) hub->UpdateTotalCashUI();
}

void VehicleSelection::BackBtnPopUp() {
  ButtonCue();
  Show(MsgPopUp.Get(), false);
  Show(carsPanel.Get(), true);
}

void VehicleSelection::WatchVideoGetEnergy() {
  ButtonCue();
}

void VehicleSelection::UnlimitedEnergyClicked() {
  ButtonCue();
}

}  // namespace curbside
