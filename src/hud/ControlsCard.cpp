/*
 * Decides once, in Start, whether the card is shown and for which device, then lets Update count
 * driving time until it is due to go. Both the refusal in Start and Skip hide the card and disable
 * the component, which ends its work. The text functions are static and depend only on their
 * arguments.
 */
#include "hud/ControlsCard.h"

#include "core/Constants.h"
#include "core/PrefKeys.h"
#include "gameplay/GameManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Text.h"

namespace curbside {

namespace {

std::string KeysOf(const cs::Input& input, cs::Input::Key action) {
  std::string out;
  for (cs::Input::KeyCode code : input.binding(action)) {
    // Codes of 0 or below are skipped as holding no key, so an action with none at all shows "-".
    if (code <= 0) continue;
    if (!out.empty()) out += " / ";
    out += cs::Input::KeyName(code);
  }
  return out.empty() ? "-" : out;
}

}  // namespace

std::string ControlsCard::KeysText(const cs::Input& input) {
  using Key = cs::Input::Key;
  return "GAS: " + KeysOf(input, Key::Up) + "\nBRAKE: " + KeysOf(input, Key::Down) +
         "\nSTEER: " + KeysOf(input, Key::Left) + ", " + KeysOf(input, Key::Right) +
         "\nHANDBRAKE: " + KeysOf(input, Key::Handbrake) + "    PAUSE: ESC";
}

std::string ControlsCard::PadText() {
  return "GAS: RIGHT TRIGGER\nBRAKE: LEFT TRIGGER\nSTEER: LEFT STICK OR D-PAD\nHANDBRAKE: X    "
         "PAUSE: START";
}

std::string ControlsCard::TouchText(bool buttonSteering) {
  return std::string("HOLD GAS TO DRIVE\nHOLD BRAKE TO STOP, REVERSE\n") +
         (buttonSteering ? "STEER WITH THE ARROW BUTTONS" : "STEER BY TILTING OR DRAGGING") +
         "\nSEVERAL FINGERS AT ONCE";
}

void ControlsCard::Start() {
  const cs::Input* in = cs::Input::Of(engine());
  const bool seen = prefs().GetInt(prefkeys::kControlsCardShown, 0) != 0;
  // Leaves before the preference is written: a start without input or without a card does not use
  // up the one showing.
  if (!in || seen || !card) {
    if (card) card->SetActive(false);
    SetEnabled(false);
    return;
  }
  // Stored when the card appears, not when it is dismissed, so quitting during the countdown still
  // counts as shown.
  prefs().SetInt(prefkeys::kControlsCardShown, 1);
  const bool buttons = Constants::GetVehicleControl(prefs()) == prefkeys::kVehicleControlButtons;
  // A connected pad wins over the keys even if it was not used last, but not over touch: with a
  // pad plugged in and a touch last, the touch text appears.
  const bool pad = in->lastDevice == cs::Input::Device::Pad ||
                   (in->gamepad.connected && in->lastDevice != cs::Input::Device::Touch);
  if (title)
    title->text = pad                                          ? "HOW TO DRIVE: GAMEPAD"
                  : in->lastDevice == cs::Input::Device::Touch ? "HOW TO DRIVE: TOUCH"
                                                               : "HOW TO DRIVE: KEYS";
  if (body)
    body->text = pad                                          ? PadText()
                 : in->lastDevice == cs::Input::Device::Touch ? TouchText(buttons)
                                                              : KeysText(*in);
  card->SetActive(true);
}

void ControlsCard::Update() {
  if (!card || !card->activeSelf()) return;
  GameManager* gm = GameManager::instance(engine()).Get();
  // The countdown does not use up the time, since frames count only once the game has started.
  if (gm && gm->isGameStarted) drivenFor_ += time().deltaTime();
  // With no manager nothing is added, so the card then waits for Skip.
  if (drivenFor_ >= drivingSeconds || (gm && (gm->isGameComplete || gm->isGameOver))) Skip();
}

void ControlsCard::Skip() {
  if (card) card->SetActive(false);
  SetEnabled(false);
}

}  // namespace curbside
