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
  // The mission menu's records: a value another build or hand put out of
  // range (or of another kind) must not lock a level, a vehicle or a gift.
  for (int m = 1; m <= prefkeys::kMissionModeCount; ++m) {
    prefs.RepairIntRange(prefkeys::MissionModeKey(m), 1, prefkeys::kMissionLevelCount);
    for (int l = 1; l <= prefkeys::kMissionLevelCount; ++l)
      prefs.RepairIntRange(prefkeys::MissionModeStarsKey(m, l), 0, 3);
  }
  // Vehicle 0 is owned from the start: its record, once there, says so.
  prefs.RepairIntRange(prefkeys::MissionVehicleKey(0), 1, 1);
  for (int v = 1; v < prefkeys::kMissionVehicleCount; ++v)
    prefs.RepairIntChoices(prefkeys::MissionVehicleKey(v), {0, 1});
  for (int c = 0; c < prefkeys::kMissionColorCount; ++c)
    prefs.RepairIntChoices(prefkeys::ColorKey(c), {0, 1});
  for (int v = 0; v < prefkeys::kMissionVehicleCount; ++v)
    prefs.RepairIntRange(prefkeys::MissionPaintKey(v), 0, prefkeys::kMissionColorCount - 1);
  prefs.RepairIntRange(prefkeys::kMissionSelectedVehicle, 0, prefkeys::kMissionVehicleCount - 1);
  prefs.RepairIntRange(prefkeys::kSelectedVehicleColor, 0, prefkeys::kMissionColorCount - 1);
  for (int i = 0; i < prefkeys::kLuckyLevelCount; ++i)
    prefs.RepairIntChoices(prefkeys::LuckyLevelStatusKey(i), {0, 1});
  prefs.RepairIntRange(prefkeys::kCurrentGiftCollected, 0, prefkeys::kDailyGiftDays - 1);
  prefs.RepairFloatRange(prefkeys::kEnergy, 0.0f, prefkeys::kEnergyMax);
  prefs.RepairFloatRange(prefkeys::kRewardTimer, 0.0f, 86400.0f);
  for (int level = 1; level <= 10; ++level)
    prefs.RepairIntRange(prefkeys::LevelStarsKey(level), 0, prefkeys::kMostLevelStars);
  prefs.RepairIntRange(prefkeys::kFullScreenAdGap, kFullScreenAdGapMin, kFullScreenAdGapMax);
  // Driving keys: USB HID usage numbers, 0 for none.
  for (const auto& action : prefkeys::kDrivingKeys)
    for (std::string_view key : action) prefs.RepairIntRange(key, 0, 255);
  prefs.RepairIntChoices(prefkeys::kControlsCardShown, {0, 1});
  prefs.RepairStringChoices(
      prefkeys::kVehicleControl,
      {std::string(prefkeys::kVehicleControlTilt), std::string(prefkeys::kVehicleControlButtons)});
  prefs.RepairStringChoices(prefkeys::kGraphicsApi, {std::string(prefkeys::kGraphicsApiGl),
                                                     std::string(prefkeys::kGraphicsApiEs)});
}

}  // namespace curbside
