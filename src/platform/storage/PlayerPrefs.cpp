#include "platform/storage/PlayerPrefs.h"

#include <algorithm>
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

void PlayerPrefs::RepairIntRange(std::string_view key, int lo, int hi) {
  intRules_[std::string(key)] = IntRule{lo, hi, {}};
}

void PlayerPrefs::RepairIntChoices(std::string_view key, std::vector<int> known) {
  intRules_[std::string(key)] = IntRule{0, 0, std::move(known)};
}

void PlayerPrefs::RepairStringChoices(std::string_view key, std::vector<std::string> known) {
  stringRules_[std::string(key)] = std::move(known);
}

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
  const std::optional<int> stored = store.FindInt(key);
  if (!stored) return defaultValue;
  const IntRule& r = rule->second;
  int repaired = *stored;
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
  const auto rule = stringRules_.find(key);
  if (rule == stringRules_.end()) return store.GetString(key, defaultValue);
  const std::optional<std::string> stored = store.FindString(key);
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
