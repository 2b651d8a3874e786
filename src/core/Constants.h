#pragma once
// Typed access to the settings switches, the steering mode, the cash wallet
// and the total score, plus the four key names other classes refer to by
// constant. Holds no state: every call reads or writes the preferences it is
// handed (an engine's cs::PlayerPrefs) at once, nothing is cached. The full
// key table is core/PrefKeys.h.
#include <string>
#include <string_view>

#include "core/PrefKeys.h"

namespace cs {
class PlayerPrefs;
}

namespace curbside {

class Constants {
 public:
  Constants() = delete;

  static constexpr std::string_view currentLevelPref = prefkeys::kCurrentLevel;
  static constexpr std::string_view selectedLevelPref = prefkeys::kSelectedLevel;
  static constexpr std::string_view selectedVehiclePref = prefkeys::kSelectedVehicle;
  static constexpr std::string_view endlessHighScorePref = prefkeys::kHighScore;

  // "sound" / "music" read with default 0; 0 means on.
  static bool isSoundOn(cs::PlayerPrefs& prefs);
  static bool isMusicOn(cs::PlayerPrefs& prefs);
  // Stores the switch value as given: 0 = on, 1 = off.
  static void setSound(cs::PlayerPrefs& prefs, int val);
  static void setMusic(cs::PlayerPrefs& prefs, int val);

  static int GetTotalCash(cs::PlayerPrefs& prefs);
  // Adds `newVal` (the amount earned) to the wallet, saturating at the
  // 32-bit limits instead of wrapping.
  static void SetTotalCash(cs::PlayerPrefs& prefs, int newVal);
  // Takes `consumeCash` from the wallet, never leaving it below 0 (nor above
  // INT32_MAX for a negative argument). Does not check that the wallet covers
  // the price; callers do.
  static void ConsumeTotalCash(cs::PlayerPrefs& prefs, int consumeCash);

  static int GetTotalScore(cs::PlayerPrefs& prefs);
  // Adds `newVal` to the total score, saturating at the 32-bit limits.
  static void SetTotalScore(cs::PlayerPrefs& prefs, int newVal);

  // "tilt" (the default) or "buttons".
  static std::string GetVehicleControl(cs::PlayerPrefs& prefs);
  static void SetVehicleControl(cs::PlayerPrefs& prefs, std::string_view newVal);

  // True when "Mode" (default 1) holds 2, the endless mode; any other value
  // means the level mode.
  static bool IsEndlessMode(cs::PlayerPrefs& prefs);
};

}  // namespace curbside
