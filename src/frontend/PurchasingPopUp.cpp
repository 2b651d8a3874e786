/*
 * Turns isPurchase into one of two sets of buttons and texts, and passes a confirmed item on to
 * the vehicle screen. The form is built in OnEnable, so the fields must be set before the object
 * is shown.
 */
#include "frontend/PurchasingPopUp.h"

#include "frontend/VehicleSelection.h"
#include "platform/engine/Log.h"
#include "platform/ui/Text.h"

namespace curbside {

void PurchasingPopUp::OnEnable() {
  PopUpInit();
}

void PurchasingPopUp::PopUpInit() {
  if (noBtn) noBtn->SetActive(isPurchase);
  if (yesBtn) yesBtn->SetActive(isPurchase);
  if (backBtn) backBtn->SetActive(!isPurchase);
  if (isPurchase) {
    if (msg) msg->text = "Are You Sure ?";
    if (title) title->text = "Confirmation";
  } else {
    if (title) title->text = "Warning";
    if (msg) msg->text = "You don't have enough cash to buy this. Earn more and come back.";
  }
}

void PurchasingPopUp::YesBtnClicked() {
  // One purchase per opening: the form is spent once Yes has been pressed.
  const bool buy = isPurchase;
  // Cleared before the purchase call, so a second Yes finds false and buys nothing.
  isPurchase = false;
  if (buy) {
    if (auto* screen = FindObjectOfType<VehicleSelection>()) {
      if (PurchasingType)
        screen->PurchaseVehicle(item);
      else
        screen->PurchaseColor(item);
    } else {
      cs::Log::Warning("no vehicle screen in the scene: nothing bought");
    }
  }
  // Item and isPurchase are both spent now, so the next opening has to set them again.
  item = -1;
  BackBtnClicked();
}

void PurchasingPopUp::NoBtnClicked() {
  BackBtnClicked();
}

void PurchasingPopUp::BackBtnClicked() {
  gameObject().SetActive(false);
}

}  // namespace curbside
