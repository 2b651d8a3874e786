#pragma once
// The ranges and known values of the stored preferences the game relies on,
// handed to cs::PlayerPrefs so that a value an edited or older file put out
// of range is repaired when read (with a log line) instead of trapping the
// player: levels into 1..11 (11: all ten done), cash and scores not below 0,
// switches to their known values.
namespace curbside {

class PrefRules {
 public:
  PrefRules() = delete;

  // Registers every rule; the executable calls it once before the first scene.
  static void Install();
};

}  // namespace curbside
