#pragma once
// The ranges and known values of the stored preferences the game relies on,
// handed to an engine's cs::PlayerPrefs so that a value an edited or older file put out
// of range is repaired when read (with a log line) instead of trapping the
// player: levels into 1..11 (11: all ten done), cash and scores not below 0,
// switches to their known values.
namespace cs {
class PlayerPrefs;
}

namespace curbside {

// The sane range of the full-screen ad gap (prefkeys::kFullScreenAdGap),
// seconds: never an ad every few seconds, never none for ten minutes.
inline constexpr int kFullScreenAdGapMin = 30;
inline constexpr int kFullScreenAdGapMax = 600;

class PrefRules {
 public:
  PrefRules() = delete;

  // Registers every rule with `prefs`; the executable calls it once before
  // the first scene.
  static void Install(cs::PlayerPrefs& prefs);
};

}  // namespace curbside
