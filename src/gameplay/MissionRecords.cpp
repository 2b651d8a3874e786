/*
 * Reads and raises mission progress in the preference store. Reads clamp stored values into range,
 * and StoreCompleted builds on those reads, so an out-of-range value is not carried forward.
 */
#include "gameplay/MissionRecords.h"

#include <algorithm>

#include "core/PrefKeys.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PrefTransaction.h"

namespace curbside {

int MissionRecords::Stars(cs::PlayerPrefs& prefs, int mode, int level) {
  return std::clamp(prefs.GetInt(prefkeys::MissionModeStarsKey(mode, level), 0), 0, kMaxStars);
}

int MissionRecords::Unlocked(cs::PlayerPrefs& prefs, int mode) {
  return std::clamp(prefs.GetInt(prefkeys::MissionModeKey(mode), 1), 1, kLevels);
}

void MissionRecords::StoreCompleted(cs::PlayerPrefs& prefs, int mode, int level, int stars) {
  const int best = std::max(Stars(prefs, mode, level), std::clamp(stars, 1, kMaxStars));
  // Replaying level 2 with 5 levels open gives max(5, 3) = 5. Completing level 10 asks for min(11,
  // 10), so no eleventh level opens.
  const int open = std::max(Unlocked(prefs, mode), std::min(level + 1, kLevels));
  // Two keys of one result, in one store transaction: both or neither.
  cs::PrefTransaction together(prefs);
  prefs.SetInt(prefkeys::MissionModeStarsKey(mode, level), best);
  prefs.SetInt(prefkeys::MissionModeKey(mode), open);
}

}  // namespace curbside
