/*
 * Keeps the switches, wallet, score and steering mode in the preferences passed in, and supplies a
 * default when a key is absent. Cash and score changes read the stored int, compute in 64 bits and
 * write back through ClampToInt; gains go through AddTo, while spending uses a floor of 0.
 */
#include "core/Constants.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/storage/PlayerPrefs.h"

namespace curbside {
namespace {

// The wallet and the score are 32-bit; sums are taken in 64 bits and clamped
// so a huge reward or price can never wrap the balance around.
int ClampToInt(std::int64_t value, std::int64_t low = std::numeric_limits<int>::min()) {
  // The clamp makes the cast lossless; `low` must not exceed the int maximum, or std::clamp is
  // undefined.
  return static_cast<int>(std::clamp<std::int64_t>(value, low, std::numeric_limits<int>::max()));
}

void AddTo(cs::PlayerPrefs& prefs, std::string_view key, int amount) {
  // Widening the stored value first makes the addition 64-bit: 2147483647 + 100 gives 2147483747,
  // which is then stored as 2147483647.
  const std::int64_t sum = std::int64_t{prefs.GetInt(key, 0)} + amount;
  prefs.SetInt(key, ClampToInt(sum));
}

}  // namespace

bool Constants::isSoundOn(cs::PlayerPrefs& prefs) {
  // Tests for equality with the on value, so anything but 0 counts as off.
  return prefs.GetInt(prefkeys::kSound, prefkeys::kSwitchOn) == prefkeys::kSwitchOn;
}

bool Constants::isMusicOn(cs::PlayerPrefs& prefs) {
  return prefs.GetInt(prefkeys::kMusic, prefkeys::kSwitchOn) == prefkeys::kSwitchOn;
}

void Constants::setSound(cs::PlayerPrefs& prefs, int val) {
  prefs.SetInt(prefkeys::kSound, val);
}
void Constants::setMusic(cs::PlayerPrefs& prefs, int val) {
  prefs.SetInt(prefkeys::kMusic, val);
}

int Constants::GetTotalCash(cs::PlayerPrefs& prefs) {
  return prefs.GetInt(prefkeys::kTotalCash, 0);
}
void Constants::SetTotalCash(cs::PlayerPrefs& prefs, int newVal) {
  AddTo(prefs, prefkeys::kTotalCash, newVal);
}

void Constants::ConsumeTotalCash(cs::PlayerPrefs& prefs, int consumeCash) {
  const std::int64_t left = std::int64_t{GetTotalCash(prefs)} - consumeCash;
  // With 300 in the wallet and a price of 500, `left` is -200 and 0 is stored.
  prefs.SetInt(prefkeys::kTotalCash, ClampToInt(left, 0));
}

int Constants::GetTotalScore(cs::PlayerPrefs& prefs) {
  return prefs.GetInt(prefkeys::kTotalScore, 0);
}
void Constants::SetTotalScore(cs::PlayerPrefs& prefs, int newVal) {
  AddTo(prefs, prefkeys::kTotalScore, newVal);
}

std::string Constants::GetVehicleControl(cs::PlayerPrefs& prefs) {
  return prefs.GetString(prefkeys::kVehicleControl, prefkeys::kVehicleControlTilt);
}

void Constants::SetVehicleControl(cs::PlayerPrefs& prefs, std::string_view newVal) {
  prefs.SetString(prefkeys::kVehicleControl, newVal);
}

bool Constants::IsEndlessMode(cs::PlayerPrefs& prefs) {
  return prefs.GetInt(prefkeys::kMode, prefkeys::kModeLevels) == prefkeys::kModeEndless;
}

}  // namespace curbside
