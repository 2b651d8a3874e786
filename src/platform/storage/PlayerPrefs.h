#pragma once
// The game's access to its preferences: calls that forward to the PrefStore
// installed by the application (or a test), and the repair rules applied to
// what they read. Owned by the engine (a subsystem without frame hooks, made
// on first use: Of), so each engine has its own store and rules; components
// reach it through Component::prefs(), other code is handed it by reference.
// It does not own the installed store; whoever installs it keeps it alive
// until it installs another one or nullptr, or the engine goes. With none
// installed, the first call creates a private in-memory store (and logs it
// once), so reads give their defaults and writes are kept for the engine's
// life only: a missing store never crashes the game.
//
// Main thread only, like the store.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/EngineSubsystem.h"
#include "platform/storage/PrefStore.h"

namespace cs {

class Engine;

class PlayerPrefs final : public EngineSubsystem {
 public:
  PlayerPrefs();
  ~PlayerPrefs() override;
  PlayerPrefs(const PlayerPrefs&) = delete;
  PlayerPrefs& operator=(const PlayerPrefs&) = delete;

  // The engine's preferences, made on first use.
  static PlayerPrefs& Of(Engine& engine);

  // Going to the background, what the store holds back is written at once.
  void ApplicationPause(Engine& engine, bool paused) override;

  // Routes every later call to `store`; nullptr returns to the private
  // in-memory store.
  void Install(PrefStore* store) { installed_ = store; }
  // The store installed by Install(), or nullptr when none is (the private
  // fallback does not count).
  PrefStore* Installed() const { return installed_; }
  // The store that calls go to right now: the installed one, else the
  // fallback (created on first use).
  PrefStore& Current();

  int GetInt(std::string_view key, int defaultValue = 0);
  void SetInt(std::string_view key, int value);
  float GetFloat(std::string_view key, float defaultValue = 0.0f);
  void SetFloat(std::string_view key, float value);
  std::string GetString(std::string_view key, std::string_view defaultValue = {});
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key);

  // Repair rules for stored values that outside hands (an edited file, an
  // older build) may have put out of range. Applied when a value is read: a
  // stored int outside [lo, hi] is clamped into it; a stored int or string
  // that is none of `known` is replaced by the reader's default. The repaired
  // value is written back, with a log line. Absent keys are left alone.
  void RepairIntRange(std::string_view key, int lo, int hi);
  void RepairIntChoices(std::string_view key, std::vector<int> known);
  void RepairStringChoices(std::string_view key, std::vector<std::string> known);
  // A stored float outside [lo, hi] is clamped into it; an infinity or a NaN
  // is replaced by the reader's default (brought into the range).
  void RepairFloatRange(std::string_view key, float lo, float hi);
  // An int or float rule also mends a value of another kind: text that is
  // a whole number (or, for a float rule, a number) is read as that number,
  // a float under an int rule as its nearest int, anything else as the
  // reader's default; then the rule's range or choices apply and the value
  // is written back in the rule's kind.
  void DeleteKey(std::string_view key);
  void DeleteAll();

 private:
  struct IntRule {
    int lo = 0;
    int hi = 0;
    std::vector<int> known;  // empty: the range rule
  };

  PrefStore* installed_ = nullptr;
  std::unique_ptr<PrefStore> fallback_;  // made on the first call with none installed
  struct FloatRule {
    float lo = 0.0f;
    float hi = 0.0f;
  };
  std::map<std::string, IntRule, std::less<>> intRules_;
  std::map<std::string, FloatRule, std::less<>> floatRules_;
  std::map<std::string, std::vector<std::string>, std::less<>> stringRules_;
};

}  // namespace cs
