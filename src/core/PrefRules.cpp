/*
 * Registers the limits for stored levels, totals, switches, mode and steering text in one pass,
 * numbers by range and the rest by a list of accepted values.
 */
#include "core/PrefRules.h"

#include <limits>
#include <string>

#include "core/PrefKeys.h"
#include "platform/storage/PlayerPrefs.h"

namespace curbside {

void PrefRules::Install() {
  using cs::PlayerPrefs;
  constexpr int kMaxInt = std::numeric_limits<int>::max();
  // The highest level is 10; 11 marks all ten as done.
  PlayerPrefs::RepairIntRange(prefkeys::kCurrentLevel, 1, 11);
  PlayerPrefs::RepairIntRange(prefkeys::kSelectedLevel, 1, 11);
  // The upper bound is the largest int, so only a negative balance falls outside this rule.
  PlayerPrefs::RepairIntRange(prefkeys::kTotalCash, 0, kMaxInt);
  PlayerPrefs::RepairIntRange(prefkeys::kTotalScore, 0, kMaxInt);
  PlayerPrefs::RepairIntRange(prefkeys::kHighScore, 0, kMaxInt);
  PlayerPrefs::RepairIntChoices(prefkeys::kMusic, {prefkeys::kSwitchOn, prefkeys::kSwitchOff});
  PlayerPrefs::RepairIntChoices(prefkeys::kSound, {prefkeys::kSwitchOn, prefkeys::kSwitchOff});
  PlayerPrefs::RepairIntChoices(prefkeys::kMode, {prefkeys::kModeLevels, prefkeys::kModeEndless});
  PlayerPrefs::RepairIntChoices(prefkeys::kCarRecommended, {0, 1});
  // The constants are string views, which do not convert to std::string implicitly, hence the
  // explicit copies.
  PlayerPrefs::RepairStringChoices(
      prefkeys::kVehicleControl,
      {std::string(prefkeys::kVehicleControlTilt), std::string(prefkeys::kVehicleControlButtons)});
}

}  // namespace curbside
