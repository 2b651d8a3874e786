#pragma once
// The confirmation dialog of the vehicle screen's cash purchases. The
// vehicle screen fixes the item, its price and whether the wallet covers it
// (`isPurchase`) when it opens the dialog, and the dialog builds its form
// from that every time it is shown: "Confirmation" with yes and no, or
// "Warning" with back only. Yes buys exactly the item fixed at opening, once.
// Plays no cue.
//
// Lifetime: an object of its scene, shown and hidden.
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace cs {
class Text;
}

namespace curbside {

class PurchasingPopUp : public cs::Component {
 public:
  bool isPurchase = false;
  // True for a vehicle, false for a colour.
  bool PurchasingType = true;
  // The item (vehicle or colour index) and price fixed when the dialog opened.
  int item = -1;
  int price = 0;
  cs::Ref<cs::Text> msg, title;
  cs::Ref<cs::GameObject> noBtn, yesBtn, backBtn;

  void OnEnable() override;

  void PopUpInit();
  void YesBtnClicked();
  void NoBtnClicked();
  void BackBtnClicked();
};

}  // namespace curbside
