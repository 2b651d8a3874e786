/*
 * Keeps the player's settings, cash and score as single values in the preference store. The
 * getters supply a default for an absent key, and the sound and music getters compare the number
 * they get with the on value, so any other number counts as off. SetTotalCash and SetTotalScore
 * add to the stored total through AddTo, whereas ConsumeTotalCash subtracts and stops at zero.
 */
#include "core/Constants.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/storage/PlayerPrefs.h"

namespace curbside {
namespace {

using cs::PlayerPrefs;

// The wallet and the score are 32-bit; sums are taken in 64 bits and clamped
// so a huge reward or price can never wrap the balance around.
int ClampToInt(std::int64_t value, std::int64_t low = std::numeric_limits<int>::min()) {
  return static_cast<int>(std::clamp<std::int64_t>(value, low, std::numeric_limits<int>::max()));
}

void AddTo(std::string_view key, int amount) {
  // Widening the stored value first makes the addition 64-bit: 2147483000 plus 1000 gives
  // 2147484000, which ClampToInt then brings down to 2147483647.
  const std::int64_t sum = std::int64_t{PlayerPrefs::GetInt(key, 0)} + amount;
  PlayerPrefs::SetInt(key, ClampToInt(sum));
}

}  // namespace

bool Constants::isSoundOn() {
  return PlayerPrefs::GetInt(prefkeys::kSound, prefkeys::kSwitchOn) == prefkeys::kSwitchOn;
}

bool Constants::isMusicOn() {
  return PlayerPrefs::GetInt(prefkeys::kMusic, prefkeys::kSwitchOn) == prefkeys::kSwitchOn;
}

void Constants::setSound(int val) {
  PlayerPrefs::SetInt(prefkeys::kSound, val);
}
void Constants::setMusic(int val) {
  PlayerPrefs::SetInt(prefkeys::kMusic, val);
}

int Constants::GetTotalCash() {
  return PlayerPrefs::GetInt(prefkeys::kTotalCash, 0);
}
void Constants::SetTotalCash(int newVal) {
  AddTo(prefkeys::kTotalCash, newVal);
}

void Constants::ConsumeTotalCash(int consumeCash) {
  // A balance of 300 less 500 gives -200 here, which the lower limit turns into 0.
  const std::int64_t left = std::int64_t{GetTotalCash()} - consumeCash;
  PlayerPrefs::SetInt(prefkeys::kTotalCash, ClampToInt(left, 0));
}

int Constants::GetTotalScore() {
  return PlayerPrefs::GetInt(prefkeys::kTotalScore, 0);
}
void Constants::SetTotalScore(int newVal) {
  AddTo(prefkeys::kTotalScore, newVal);
}

std::string Constants::GetVehicleControl() {
  return PlayerPrefs::GetString(prefkeys::kVehicleControl, prefkeys::kVehicleControlTilt);
}

void Constants::SetVehicleControl(std::string_view newVal) {
  PlayerPrefs::SetString(prefkeys::kVehicleControl, newVal);
}

bool Constants::IsEndlessMode() {
  return PlayerPrefs::GetInt(prefkeys::kMode, prefkeys::kModeLevels) == prefkeys::kModeEndless;
}

}  // namespace curbside
