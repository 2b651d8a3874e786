#pragma once
// The first level start's card of the controls: what drives the car on the
// device in the player's hands (the keys as bound, the pad, or touch),
// shown over the countdown the first time a level starts and never again
// ("ControlsCardShown"). GOT IT (or Enter, A, Esc, B) skips it; otherwise
// it goes by itself `drivingSeconds` after the car may drive.
//
// Only where there is input to explain (a window): a headless run shows
// none and stores nothing. Lifetime: an object of the gameplay scene.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace cs {
class GameObject;
class Input;
class Text;
}  // namespace cs

namespace curbside {

class ControlsCard : public cs::Component {
 public:
  cs::Ref<cs::GameObject> card;
  cs::Ref<cs::Text> title;
  cs::Ref<cs::Text> body;
  // Game seconds of driving the card stays for, unskipped.
  float drivingSeconds = 6.0f;

  // The card's lines for the device in use.
  static std::string KeysText(const cs::Input& input);
  static std::string PadText();
  static std::string TouchText(bool buttonSteering);

  void Start() override;
  void Update() override;
  void Skip();

 private:
  float drivenFor_ = 0.0f;
};

}  // namespace curbside
