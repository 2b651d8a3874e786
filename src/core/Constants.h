#pragma once
// Typed access to the settings switches, the steering mode, the cash wallet
// and the total score, plus the four key names other classes refer to by
// constant. Holds no state: every call reads or writes the preference store
// at once (through cs::PlayerPrefs), nothing is cached. The full key table is
// core/PrefKeys.h.
#include <string>
#include <string_view>

#include "core/PrefKeys.h"

namespace curbside {

class Constants {
 public:
  Constants() = delete;

  static constexpr std::string_view currentLevelPref = prefkeys::kCurrentLevel;
  static constexpr std::string_view selectedLevelPref = prefkeys::kSelectedLevel;
  static constexpr std::string_view selectedVehiclePref = prefkeys::kSelectedVehicle;
  static constexpr std::string_view endlessHighScorePref = prefkeys::kHighScore;

  // "sound" / "music" read with default 0; 0 means on.
  static bool isSoundOn();
  static bool isMusicOn();
  // Stores the switch value as given: 0 = on, 1 = off.
  static void setSound(int val);
  static void setMusic(int val);

  static int GetTotalCash();
  // Adds `newVal` (the amount earned) to the wallet, saturating at the
  // 32-bit limits instead of wrapping.
  static void SetTotalCash(int newVal);
  // Takes `consumeCash` from the wallet, never leaving it below 0 (nor above
  // INT32_MAX for a negative argument). Does not check that the wallet covers
  // the price; callers do.
  static void ConsumeTotalCash(int consumeCash);

  static int GetTotalScore();
  // Adds `newVal` to the total score, saturating at the 32-bit limits.
  static void SetTotalScore(int newVal);

  // "tilt" (the default) or "buttons".
  static std::string GetVehicleControl();
  static void SetVehicleControl(std::string_view newVal);

  // True when "Mode" (default 1) holds 2, the endless mode; any other value
  // means the level mode.
  static bool IsEndlessMode();
};

}  // namespace curbside
