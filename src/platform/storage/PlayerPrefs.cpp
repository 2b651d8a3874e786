#include "platform/storage/PlayerPrefs.h"

#include <memory>

#include "platform/engine/Log.h"

namespace cs {
namespace {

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

}  // namespace

void PlayerPrefs::Install(PrefStore* store) {
  InstalledStore() = store;
}

PrefStore* PlayerPrefs::Installed() {
  return InstalledStore();
}

PrefStore& PlayerPrefs::Current() {
  PrefStore* store = InstalledStore();
  return store ? *store : FallbackStore();
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
  return Current().GetInt(key, defaultValue);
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
  return Current().GetString(key, defaultValue);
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
