#include "core/PrefRules.h"

#include <limits>
#include <string>

#include "core/PrefKeys.h"
#include "platform/storage/PlayerPrefs.h"

namespace curbside {

void PrefRules::Install(cs::PlayerPrefs& prefs) {
  constexpr int kMaxInt = std::numeric_limits<int>::max();
  // The highest level is 10; 11 marks all ten as done.
  prefs.RepairIntRange(prefkeys::kCurrentLevel, 1, 11);
  prefs.RepairIntRange(prefkeys::kSelectedLevel, 1, 11);
  prefs.RepairIntRange(prefkeys::kTotalCash, 0, kMaxInt);
  prefs.RepairIntRange(prefkeys::kTotalScore, 0, kMaxInt);
  prefs.RepairIntRange(prefkeys::kHighScore, 0, kMaxInt);
  prefs.RepairIntChoices(prefkeys::kMusic, {prefkeys::kSwitchOn, prefkeys::kSwitchOff});
  prefs.RepairIntChoices(prefkeys::kSound, {prefkeys::kSwitchOn, prefkeys::kSwitchOff});
  prefs.RepairIntChoices(prefkeys::kMode, {prefkeys::kModeLevels, prefkeys::kModeEndless});
  prefs.RepairIntChoices(prefkeys::kCarRecommended, {0, 1});
  prefs.RepairIntChoices(prefkeys::kOffline, {0, 1});
  for (int level = 1; level <= 10; ++level)
    prefs.RepairIntRange(prefkeys::LevelStarsKey(level), 0, prefkeys::kMostLevelStars);
  prefs.RepairIntRange(prefkeys::kFullScreenAdGap, kFullScreenAdGapMin, kFullScreenAdGapMax);
  prefs.RepairStringChoices(
      prefkeys::kVehicleControl,
      {std::string(prefkeys::kVehicleControlTilt), std::string(prefkeys::kVehicleControlButtons)});
  prefs.RepairStringChoices(prefkeys::kGraphicsApi, {std::string(prefkeys::kGraphicsApiGl),
                                                     std::string(prefkeys::kGraphicsApiEs)});
}

}  // namespace curbside
