/*
 * Forwards preference calls to the store that Current picks, and mends what is read under a key
 * that has a repair rule. A reader looks up the rule for its own kind, checks the stored value,
 * and on a misfit logs, writes the mended value to the same store and returns it. Rules act on
 * reads alone, so the setters store what they are given. Each kind has its own rule map: an int
 * rule has no effect on GetFloat or GetString for the same key.
 */
#include "platform/storage/PlayerPrefs.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace cs {

PlayerPrefs::PlayerPrefs() = default;
PlayerPrefs::~PlayerPrefs() = default;

PlayerPrefs& PlayerPrefs::Of(Engine& engine) {
  return engine.GetOrAddSubsystem<PlayerPrefs>();
}

void PlayerPrefs::ApplicationPause(Engine& /*engine*/, bool paused) {
  if (paused) Current().FlushNow();
}

// Declared by Component, defined here beside the preferences, whose module
// sits above the engine's: Component.h needs no storage header.
PlayerPrefs& Component::prefs() const {
  return PlayerPrefs::Of(engine());
}

// Needs lo <= hi, as std::clamp is undefined otherwise. Range and choice rules share one map, so a
// later rule for the key replaces the earlier one of either sort.
void PlayerPrefs::RepairIntRange(std::string_view key, int lo, int hi) {
  intRules_[std::string(key)] = IntRule{lo, hi, {}};
}

// `known` must not be empty: an empty list marks a range rule, here 0 to 0, which would clamp each
// stored int to 0.
void PlayerPrefs::RepairIntChoices(std::string_view key, std::vector<int> known) {
  intRules_[std::string(key)] = IntRule{0, 0, std::move(known)};
}

void PlayerPrefs::RepairStringChoices(std::string_view key, std::vector<std::string> known) {
  stringRules_[std::string(key)] = std::move(known);
}

void PlayerPrefs::RepairFloatRange(std::string_view key, float lo, float hi) {
  floatRules_[std::string(key)] = FloatRule{lo, hi};
}

namespace {

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// std::from_chars accepts neither leading blanks nor '+', so both are stripped first. The whole
// text must be used up: " +42 " gives 42, while "42.0", "42x" and a number too big for int give
// nothing.
std::optional<int> WholeNumber(std::string_view text) {
  text = Trimmed(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// The copy gives strtof the terminating zero a view may lack. Text such as "inf", "nan" or "1e99"
// parses but is not finite, so it is refused.
std::optional<float> Number(std::string_view text) {
  const std::string whole(Trimmed(text));
  if (whole.empty()) return std::nullopt;
  char* end = nullptr;
  const float value = std::strtof(whole.c_str(), &end);
  if (end != whole.c_str() + whole.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

PrefStore& PlayerPrefs::Current() {
  if (installed_) return *installed_;
  if (!fallback_) {
    Log::Warning("prefs: no store installed; keeping preferences in memory for this run");
    fallback_ = PrefStore::OpenInMemory();
  }
  return *fallback_;
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
  PrefStore& store = Current();
  const auto rule = intRules_.find(key);
  if (rule == intRules_.end()) return store.GetInt(key, defaultValue);
  // FindInt tells a missing int from one that happens to equal the default, which GetInt could
  // not.
  std::optional<int> stored = store.FindInt(key);
  bool otherKind = false;
  if (!stored) {
    if (!store.HasKey(key)) return defaultValue;
    // Another kind: mend it into an int.
    otherKind = true;
    if (const auto text = store.FindString(key)) {
      stored = WholeNumber(*text);
    } else {
      // NaN as the default marks "no usable float". The 2.0e9 bound keeps the rounded value within
      // int: 2.6 becomes 3, 3e9 falls to the reader's default.
      const float f = store.GetFloat(key, std::nanf(""));
      if (std::isfinite(f) && std::abs(f) < 2.0e9f) stored = static_cast<int>(std::lround(f));
    }
    if (!stored) stored = defaultValue;
  }
  const IntRule& r = rule->second;
  int repaired = *stored;
  // With the range 0 to 10 a stored 15 becomes 10. With the choices 30 and 60 a stored 45 becomes
  // the default, not the nearest choice.
  if (r.known.empty())
    repaired = std::clamp(*stored, r.lo, r.hi);
  else if (std::find(r.known.begin(), r.known.end(), *stored) == r.known.end())
    repaired = defaultValue;
  // Text "5" fits a range of 0 to 10 but must still be rewritten as an int, so another kind never
  // returns here.
  if (repaired == *stored && !otherKind) return repaired;
  if (otherKind)
    Log::Warning(
        "prefs: stored '{}' was not a whole number, which the game cannot use; repaired "
        "to {}",
        key, repaired);
  else
    Log::Warning("prefs: stored '{}' was {}, which the game cannot use; repaired to {}", key,
                 *stored, repaired);
  store.SetInt(key, repaired);
  return repaired;
}
void PlayerPrefs::SetInt(std::string_view key, int value) {
  Current().SetInt(key, value);
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
  PrefStore& store = Current();
  const auto rule = floatRules_.find(key);
  if (rule == floatRules_.end()) return store.GetFloat(key, defaultValue);
  // An absent key gives the default as passed, neither clamped nor written.
  if (!store.HasKey(key)) return defaultValue;
  const FloatRule& r = rule->second;
  std::optional<float> stored;
  // Cleared only in the last branch, where the value is neither int nor string. A stored int 3 is
  // thus rewritten as a float even when it is in range.
  bool otherKind = true;
  if (const auto i = store.FindInt(key)) {
    stored = static_cast<float>(*i);
  } else if (const auto text = store.FindString(key)) {
    stored = Number(*text);
  } else {
    otherKind = false;
    const float f = store.GetFloat(key, std::nanf(""));
    if (std::isfinite(f)) stored = f;
  }
  // The default is clamped too: with the range 0 to 1, unreadable text and a default of 2 give 1.
  const float repaired = std::clamp(stored.value_or(defaultValue), r.lo, r.hi);
  if (stored && repaired == *stored && !otherKind) return repaired;
  Log::Warning(
      "prefs: stored '{}' was not a number from {} to {}, which the game cannot use; "
      "repaired to {}",
      key, r.lo, r.hi, repaired);
  store.SetFloat(key, repaired);
  return repaired;
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
  Current().SetFloat(key, value);
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  PrefStore& store = Current();
  const auto rule = stringRules_.find(key);
  if (rule == stringRules_.end()) return store.GetString(key, defaultValue);
  const std::optional<std::string> stored = store.FindString(key);
  // An absent key and a value of another kind both end here, so a stored int is left as it is,
  // unlike under the number rules.
  if (!stored) return std::string(defaultValue);
  const auto& known = rule->second;
  if (std::find(known.begin(), known.end(), *stored) != known.end()) return *stored;
  Log::Warning("prefs: stored '{}' was '{}', which the game cannot use; repaired to '{}'", key,
               *stored, defaultValue);
  store.SetString(key, defaultValue);
  return std::string(defaultValue);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  Current().SetString(key, value);
}

bool PlayerPrefs::HasKey(std::string_view key) {
  return Current().HasKey(key);
}
void PlayerPrefs::DeleteKey(std::string_view key) {
  Current().DeleteKey(key);
}
void PlayerPrefs::DeleteAll() {
  Current().DeleteAll();
}

}  // namespace cs
