#pragma once
// One prompt of the ad manager: a copy of the dialog template on the ad
// manager's canvas, with a heading, a body, an optional picture and footer,
// and two buttons routed by the dialog's name (its object's name):
//
//   name            Yes / positive                  No / negative
//   "RateUsPopUp"   open the store page, remember   nothing
//   "AgePopUp"      SetConsent(false)               ShowConsentPopup()
//   "Consent"       SetConsent(true)                SetConsent(false)
//   "IPPermission"  IPPermissionResult(true)        IPPermissionResult(false)
//   any other       nothing                         nothing
//
// After either button the dialog destroys its own object; a step that needs
// the ad manager is skipped without one. With autoDestroy the dialog goes
// 2 s of game time after it starts, unanswered.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace cs {
class Button;
class Image;
class Text;
struct Sprite;
}  // namespace cs

namespace curbside {

class DialogBox : public cs::Component {
 public:
  // Dialog names the buttons know.
  static constexpr const char* kRateUs = "RateUsPopUp";
  static constexpr const char* kAge = "AgePopUp";
  static constexpr const char* kConsent = "Consent";
  static constexpr const char* kIpPermission = "IPPermission";
  // Seconds of game time an autoDestroy dialog stays.
  static constexpr float kAutoDestroyDelay = 2.0f;

  // --- Per-object settings, set where the template is built ---
  cs::Ref<cs::Text> headingText;
  cs::Ref<cs::Text> instructionText;
  cs::Ref<cs::Image> displayImage;
  cs::Ref<cs::Button> positiveButton;
  cs::Ref<cs::Button> negativeButton;
  cs::Ref<cs::Text> bottomLineText;
  bool autoDestroy = false;
  bool hasBottomLine = false;

  // Two buttons, body, optional picture and footer.
  void SetPopUpDetails(const std::string& popUpName, const std::string& heading,
                       const std::string& positiveButtonText, const std::string& negativeButtonText,
                       const std::string& instruction, const cs::Sprite* image,
                       const std::string& bottomLine);
  // One button with body text.
  void SetPopUpDetails(const std::string& popUpName, const std::string& heading,
                       const std::string& positiveButtonText, const std::string& instruction,
                       const cs::Sprite* image);
  // One button, heading only.
  void SetPopUpDetails(const std::string& popUpName, const std::string& heading,
                       const std::string& positiveButtonText, const cs::Sprite* image);

  void Awake() override;
  void Start() override;
  void PositiveButtonCallBack();
  void NegativeButtonCallBack();

 private:
  void SetName(const std::string& popUpName, const std::string& heading);
  // Shows the picture at its native size, or hides the image and centres
  // the labels with the buttons at x = +-150.
  void ApplyImage(const cs::Sprite* image);
  void Close();
  cs::Routine DestroyLater();
  cs::Routine AnswerLater(bool positive);
  bool closed_ = false;
  // Which button closed the dialog, for the closing event.
  std::string pressed_ = "none";
};

}  // namespace curbside
