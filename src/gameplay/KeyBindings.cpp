/*
 * Keeps two copies of the driving keys in step: the live bindings in the input and the integers in
 * the preference store, one per action and slot. Loading copies store to input, while binding and
 * resetting change both. Binding makes its checks before writing anything, so a refused key leaves
 * both copies as they were.
 */
#include "gameplay/KeyBindings.h"

#include "core/PrefKeys.h"
#include "platform/storage/PlayerPrefs.h"

namespace curbside {

namespace {

// Keys the menus and the window keep for themselves.
bool Reserved(cs::Input::KeyCode code) {
  return code == cs::Input::kEscape || code == cs::Input::kF11 || code == 40 /* Enter */ ||
         code == 43 /* Tab */ || code == 88 /* keypad Enter */;
}

}  // namespace

const char* KeyBindings::ActionName(int index) {
  static constexpr const char* kNames[kActions] = {"ACCELERATE", "BRAKE", "STEER LEFT",
                                                   "STEER RIGHT", "HANDBRAKE"};
  return index >= 0 && index < kActions ? kNames[index] : "";
}

void KeyBindings::Load(cs::PlayerPrefs& prefs, cs::Input& input) {
  for (int i = 0; i < kActions; ++i) {
    const cs::Input::Binding defaults = cs::Input::DefaultBinding(ActionAt(i));
    cs::Input::Binding keys{};
    // Each slot falls back on its own: with only slot 1 stored, slot 0 still gets its default.
    for (int s = 0; s < cs::Input::kKeysPerAction; ++s)
      keys[static_cast<std::size_t>(s)] =
          prefs.GetInt(prefkeys::kDrivingKeys[i][s], defaults[static_cast<std::size_t>(s)]);
    input.SetBinding(ActionAt(i), keys);
  }
}

std::optional<std::string> KeyBindings::Bind(cs::PlayerPrefs& prefs, cs::Input& input, int index,
                                             int slot, cs::Input::KeyCode code) {
  if (index < 0 || index >= kActions || slot < 0 || slot >= cs::Input::kKeysPerAction)
    return std::string("no such driving key");
  // Zero means no key, so a slot cannot be emptied through here.
  if (code <= 0 || code > 255) return std::string("that key cannot be read: pick another key");
  const std::string name = cs::Input::KeyName(code);
  if (Reserved(code)) return name + " IS FOR THE MENUS: PICK ANOTHER KEY";
  cs::Input::Binding keys = input.binding(ActionAt(index));
  // Must come before the owner check, which would otherwise refuse the slot's present key as taken
  // by this same action.
  if (keys[static_cast<std::size_t>(slot)] == code) return std::nullopt;  // no change
  if (const auto owner = input.ActionOf(code))
    return name + " IS ALREADY " + ActionName(static_cast<int>(*owner)) + ": PICK ANOTHER KEY";
  keys[static_cast<std::size_t>(slot)] = code;
  input.SetBinding(ActionAt(index), keys);
  prefs.SetInt(prefkeys::kDrivingKeys[index][slot], code);
  return std::nullopt;
}

void KeyBindings::Reset(cs::PlayerPrefs& prefs, cs::Input& input) {
  input.ResetBindings();
  // With the entries gone, the next Load finds only defaults.
  for (const auto& action : prefkeys::kDrivingKeys)
    for (std::string_view key : action) prefs.DeleteKey(key);
}

}  // namespace curbside
