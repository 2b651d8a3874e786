#pragma once
// A message pop-up with a main button and an optional back button. While
// the back button is visible only it closes the pop-up; closing resumes the
// game clock (time scale 1) and, through the main button, brings the vehicle
// screen's car panel back when the scene has a vehicle screen.
//
// Lifetime: a copy of a template; destroys its own object when closed.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace cs {
class Text;
}

namespace curbside {

class SoundController;
class VehicleSelection;

class GenericPopUp : public cs::Component {
 public:
  cs::Ref<cs::Text> title, msg, btnText;
  cs::Ref<cs::GameObject> backBtn;
  cs::Ref<VehicleSelection> vehicleSelection;
  cs::Ref<SoundController> soundController;

  void Start() override;

  void InitPopUp(const std::string& setTitle, const std::string& setMsg,
                 const std::string& setBtnText);
  void ButtonCLicked();
  void BackButtonCLicked();

 private:
  void ButtonCue();
};

}  // namespace curbside
