/*
 * Computes energy on demand: no timer runs, and a call pays whole points for the seconds passed
 * since the stored instant. Spend and SecondsToNext go through Refresh first, so they work on
 * settled points, while Fill overwrites both stored values outright.
 */
#include "gameplay/MissionEnergy.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "core/PrefKeys.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PrefTransaction.h"

namespace curbside {

namespace {

constexpr float kMax = prefkeys::kEnergyMax;
constexpr double kStep = prefkeys::kEnergyRefillSeconds;

std::optional<long long> StoredSince(cs::PlayerPrefs& prefs) {
  const std::string text = prefs.GetString(prefkeys::kEnergySince, "");
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be one non-negative integer. Parsing stops at the first other character,
  // so "12x" yields 12 but fails the end check.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0)
    return std::nullopt;
  return value;
}

void StoreSince(cs::PlayerPrefs& prefs, long long since) {
  prefs.SetString(prefkeys::kEnergySince, std::to_string(since));
}

}  // namespace

float MissionEnergy::Refresh(cs::PlayerPrefs& prefs, double nowUnix) {
  const long long now = static_cast<long long>(std::floor(nowUnix));
  if (!prefs.HasKey(prefkeys::kEnergy)) prefs.SetFloat(prefkeys::kEnergy, kMax);
  const float points = std::clamp(prefs.GetFloat(prefkeys::kEnergy, kMax), 0.0f, kMax);
  const std::optional<long long> since = StoredSince(prefs);
  // Unreadable, or ahead of the clock (set back): count from now.
  if (!since || *since > now) {
    StoreSince(prefs, now);
    return points;
  }
  if (points >= kMax) {
    // Full: the next point counts from now, once one is spent.
    if (*since != now) StoreSince(prefs, now);
    return points;
  }
  // Integer division pays finished steps only: with a step of 300 seconds, 650 seconds earn 2
  // points.
  const long long earned = (now - *since) / static_cast<long long>(kStep);
  if (earned <= 0) return points;
  const float after = std::min(kMax, points + static_cast<float>(earned));
  // The instant and the points together: a kill keeps both or neither, so
  // points are never paid twice.
  cs::PrefTransaction together(prefs);
  // Moves on by the paid steps rather than to now, so the 50 seconds left over from 650 still
  // count towards the next point.
  StoreSince(prefs, after >= kMax ? now : *since + earned * static_cast<long long>(kStep));
  prefs.SetFloat(prefkeys::kEnergy, after);
  return after;
}

bool MissionEnergy::Spend(cs::PlayerPrefs& prefs, double nowUnix) {
  // Opened before Refresh so that the points it pays and the point taken here belong to one
  // transaction.
  cs::PrefTransaction together(prefs);
  const float points = Refresh(prefs, nowUnix);
  if (points < 1.0f) return false;
  prefs.SetFloat(prefkeys::kEnergy, points - 1.0f);
  return true;
}

void MissionEnergy::Fill(cs::PlayerPrefs& prefs, double nowUnix) {
  cs::PrefTransaction together(prefs);
  StoreSince(prefs, static_cast<long long>(std::floor(nowUnix)));
  prefs.SetFloat(prefkeys::kEnergy, kMax);
}

int MissionEnergy::SecondsToNext(cs::PlayerPrefs& prefs, double nowUnix) {
  const float points = Refresh(prefs, nowUnix);
  if (points >= kMax) return 0;
  const long long now = static_cast<long long>(std::floor(nowUnix));
  const long long since = StoredSince(prefs).value_or(now);
  // 100 seconds into a 300-second step leaves 200. The lower bound of 1 keeps 0 for a full store.
  return static_cast<int>(std::max<long long>(1, static_cast<long long>(kStep) - (now - since)));
}

}  // namespace curbside
