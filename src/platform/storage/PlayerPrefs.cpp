/*
 * Passes static preference calls on to one current store and repairs bad stored ints and strings
 * as they are read. The repair rules sit in two process-wide maps, one for ints and one for
 * strings, and must be registered before the reads they should affect. A read with a rule asks the
 * store for the raw value, checks it and writes a repaired one back. Floats and all writes pass
 * through unchecked.
 */
#include "platform/storage/PlayerPrefs.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>

#include "platform/engine/Log.h"

namespace cs {
namespace {

// Returned by reference so that Install can assign through it.
PrefStore*& InstalledStore() {
  static PrefStore* store = nullptr;
  return store;
}

// Created on the first call made with nothing installed; lives until exit.
PrefStore& FallbackStore() {
  static const std::unique_ptr<PrefStore> fallback = [] {
    Log::Warning("prefs: no store installed; keeping preferences in memory for this run");
    return PrefStore::OpenInMemory();
  }();
  return *fallback;
}

// A non-empty `known` takes precedence, and `lo` and `hi` are then ignored.
struct IntRule {
  int lo = 0;
  int hi = 0;
  std::vector<int> known;  // empty: the range rule
};

// The transparent std::less<> lets find take a string_view without building a string.
std::map<std::string, IntRule, std::less<>>& IntRules() {
  static std::map<std::string, IntRule, std::less<>> rules;
  return rules;
}

std::map<std::string, std::vector<std::string>, std::less<>>& StringRules() {
  static std::map<std::string, std::vector<std::string>, std::less<>> rules;
  return rules;
}

}  // namespace

void PlayerPrefs::RepairIntRange(std::string_view key, int lo, int hi) {
  // Replaces any earlier int rule for the key, of either form. `lo` must not exceed `hi`, or
  // std::clamp has undefined behaviour.
  IntRules()[std::string(key)] = IntRule{lo, hi, {}};
}

void PlayerPrefs::RepairIntChoices(std::string_view key, std::vector<int> known) {
  // `known` must not be empty, since an empty list selects the range rule, here 0 to 0.
  IntRules()[std::string(key)] = IntRule{0, 0, std::move(known)};
}

void PlayerPrefs::RepairStringChoices(std::string_view key, std::vector<std::string> known) {
  StringRules()[std::string(key)] = std::move(known);
}

void PlayerPrefs::Install(PrefStore* store) {
  InstalledStore() = store;
}

PrefStore* PlayerPrefs::Installed() {
  return InstalledStore();
}

PrefStore& PlayerPrefs::Current() {
  PrefStore* store = InstalledStore();
  // Looked up on each call, so values set in the fallback do not carry over to a store installed
  // later.
  return store ? *store : FallbackStore();
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
  PrefStore& store = Current();
  const auto rule = IntRules().find(key);
  if (rule == IntRules().end()) return store.GetInt(key, defaultValue);
  // FindInt, unlike GetInt, tells an absent key from a stored value that equals the default.
  const std::optional<int> stored = store.FindInt(key);
  if (!stored) return defaultValue;
  const IntRule& r = rule->second;
  int repaired = *stored;
  // With the range 0 to 10, a stored 15 becomes 10. With the choices 30 and 60 and a default of
  // 60, a stored 45 becomes 60.
  if (r.known.empty())
    repaired = std::clamp(*stored, r.lo, r.hi);
  else if (std::find(r.known.begin(), r.known.end(), *stored) == r.known.end())
    repaired = defaultValue;
  if (repaired == *stored) return repaired;
  Log::Warning("prefs: stored '{}' was {}, which the game cannot use; repaired to {}", key, *stored,
               repaired);
  store.SetInt(key, repaired);
  return repaired;
}
void PlayerPrefs::SetInt(std::string_view key, int value) {
  Current().SetInt(key, value);
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
  return Current().GetFloat(key, defaultValue);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
  Current().SetFloat(key, value);
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  PrefStore& store = Current();
  const auto rule = StringRules().find(key);
  if (rule == StringRules().end()) return store.GetString(key, defaultValue);
  const std::optional<std::string> stored = store.FindString(key);
  if (!stored) return std::string(defaultValue);
  const auto& known = rule->second;
  if (std::find(known.begin(), known.end(), *stored) != known.end()) return *stored;
  Log::Warning("prefs: stored '{}' was '{}', which the game cannot use; repaired to '{}'", key,
               *stored, defaultValue);
  // The default should itself be a known string, or the next read would log and write again.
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
