#pragma once
// The driving keys the player chose, between the preference store (the
// "Key..." entries of core/PrefKeys.h) and the engine's input (cs::Input's
// bindings): loaded when a level starts and when the settings open, stored
// when the settings change a key. A key is a USB HID usage number (0: none).
//
// A key already taken by another action, or by the menus (Esc, Enter, Tab,
// F11), is refused with a reason the settings show; the reset goes back to
// the defaults (arrows and W, S, A, D; Space) and forgets the stored keys.
#include <optional>
#include <string>

#include "platform/input/Input.h"

namespace cs {
class PlayerPrefs;
}

namespace curbside {

class KeyBindings {
 public:
  KeyBindings() = delete;

  // The five driving actions, in the store's order.
  static constexpr int kActions = cs::Input::kDrivingKeyCount;
  static cs::Input::Key ActionAt(int index) { return static_cast<cs::Input::Key>(index); }
  // "ACCELERATE", "BRAKE", "STEER LEFT", "STEER RIGHT", "HANDBRAKE".
  static const char* ActionName(int index);

  // The stored keys (or the defaults) into `input`.
  static void Load(cs::PlayerPrefs& prefs, cs::Input& input);
  // Sets key `slot` (0 or 1) of action `index` to `code` in `input` and the
  // store; an empty optional when it did, else why it did not.
  static std::optional<std::string> Bind(cs::PlayerPrefs& prefs, cs::Input& input, int index,
                                         int slot, cs::Input::KeyCode code);
  // Every action back to its default keys, in `input` and the store.
  static void Reset(cs::PlayerPrefs& prefs, cs::Input& input);
};

}  // namespace curbside
