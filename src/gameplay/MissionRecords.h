#pragma once
// The stored results of the taxi missions: per mode the count of open
// levels ("MissionMode_" + mode, 1..10) and per level the best stars
// ("MissionModeStars_" + mode + "_" + level, 0..3). A result only ever
// raises them: the best stars are kept, and completing level L opens at
// least level L + 1 (at most 10).
namespace cs {
class PlayerPrefs;
}

namespace curbside {

class MissionRecords {
 public:
  static constexpr int kModes = 3;
  static constexpr int kLevels = 10;
  static constexpr int kMaxStars = 3;

  MissionRecords() = delete;

  static int Stars(cs::PlayerPrefs& prefs, int mode, int level);
  // Open levels of `mode`, 1 when never stored.
  static int Unlocked(cs::PlayerPrefs& prefs, int mode);
  // A completed level with `stars` (clamped to 1..3): the best stars and the
  // open levels go up, never down. Both keys are written together.
  static void StoreCompleted(cs::PlayerPrefs& prefs, int mode, int level, int stars);
};

}  // namespace curbside
