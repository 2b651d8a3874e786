#pragma once
// The game's access to its preferences: static calls that forward to the
// PrefStore installed by the application (or a test). The facade does not own
// the store; whoever installs it keeps it alive until it installs another one
// or nullptr. With none installed, the first call creates a private in-memory
// store (and logs it once), so reads give their defaults and writes are kept
// for the run only: a missing store never crashes the game.
//
// Main thread only, like the store.
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/PrefStore.h"

namespace cs {

class PlayerPrefs {
 public:
  PlayerPrefs() = delete;

  // Routes every later call to `store`; nullptr returns to the private
  // in-memory store.
  static void Install(PrefStore* store);
  // The store installed by Install(), or nullptr when none is (the private
  // fallback does not count).
  static PrefStore* Installed();
  // The store that calls go to right now: the installed one, else the
  // fallback (created on first use).
  static PrefStore& Current();

  static int GetInt(std::string_view key, int defaultValue = 0);
  static void SetInt(std::string_view key, int value);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static void SetFloat(std::string_view key, float value);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);

  // Repair rules for stored values that outside hands (an edited file, an
  // older build) may have put out of range. Applied when a value is read: a
  // stored int outside [lo, hi] is clamped into it; a stored int or string
  // that is none of `known` is replaced by the reader's default. The repaired
  // value is written back, with a log line. Absent keys are left alone.
  static void RepairIntRange(std::string_view key, int lo, int hi);
  static void RepairIntChoices(std::string_view key, std::vector<int> known);
  static void RepairStringChoices(std::string_view key, std::vector<std::string> known);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
};

}  // namespace cs
