#include "gameplay/MissionRecords.h"

#include <algorithm>

#include "core/PrefKeys.h"
#include "platform/storage/PlayerPrefs.h"

namespace curbside {

int MissionRecords::Stars(cs::PlayerPrefs& prefs, int mode, int level) {
  return std::clamp(prefs.GetInt(prefkeys::MissionModeStarsKey(mode, level), 0), 0, kMaxStars);
}

int MissionRecords::Unlocked(cs::PlayerPrefs& prefs, int mode) {
  return std::clamp(prefs.GetInt(prefkeys::MissionModeKey(mode), 1), 1, kLevels);
}

void MissionRecords::StoreCompleted(cs::PlayerPrefs& prefs, int mode, int level, int stars) {
  const int best = std::max(Stars(prefs, mode, level), std::clamp(stars, 1, kMaxStars));
  const int open = std::max(Unlocked(prefs, mode), std::min(level + 1, kLevels));
  // Two keys of one result. Each write stands by itself, so a process killed
  // between them keeps the stars and opens the level at the next completion.
  prefs.SetInt(prefkeys::MissionModeStarsKey(mode, level), best);
  prefs.SetInt(prefkeys::MissionModeKey(mode), open);
}

}  // namespace curbside
