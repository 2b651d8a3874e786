/*
 * Displays the stored energy as a bar and a text, and refills it after a rewarded video. The store
 * holds the real value and currEnergy is a copy that UpdateUI reads afresh, so each change is
 * written to the store first and then shown through UpdateUI. Update repeats this about once a
 * second, while the video's result comes back through a callback that is registered only for the
 * wait.
 */
#include "frontend/EnergySystem.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/PrefKeys.h"
#include "gameplay/MissionEnergy.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/AdsManager.h"

namespace curbside {

namespace {
// The reward a full bar is asked for with.
constexpr RewardType kEnergyReward = RewardType::InventoryItem;
}  // namespace

void EnergySystem::OnEnable() {
  currEnergy = prefs().GetFloat(prefkeys::kEnergy, 0.0f);
  UpdateUI();
}

void EnergySystem::Start() {
  // A first run begins with a full bar. Until this write the key is missing, which is why UpdateUI
  // tests for it before it refreshes or shows a wait.
  if (!prefs().HasKey(prefkeys::kEnergy)) prefs().SetFloat(prefkeys::kEnergy, totalEnergy);
  UpdateUI();
}

void EnergySystem::Update() {
  // Unscaled time keeps the refresh going when game time is slowed or paused. nextRefresh_ starts
  // at 0, so the first frame refreshes at once.
  const double now = time().unscaledTime();
  if (now < nextRefresh_) return;
  nextRefresh_ = now + 1.0;
  UpdateUI();
}

void EnergySystem::OnDestroy() {
  // The callback list refers to this object, so the entry must go before the object does.
  if (AdsManager* ads = AdsManager::Instance(engine()).Get())
    ads->OnRewardedVideoCallBack.Remove(this, &EnergySystem::Instance_OnRewardedVideoCallBack);
}

// Negative waits count as 0. The seconds are padded to two digits: 252 gives "4:12" and 65 gives
// "1:05".
std::string EnergySystem::FormatWait(int seconds) {
  seconds = std::max(seconds, 0);
  return fmt::format("{}:{:02}", seconds / 60, seconds % 60);
}

void EnergySystem::UpdateUI() {
  const double now = engine().clock().NowUnix();
  if (prefs().HasKey(prefkeys::kEnergy)) MissionEnergy::Refresh(prefs(), now);
  currEnergy = prefs().GetFloat(prefkeys::kEnergy, 0.0f);
  // The image clamps to 0..1 and reads a NaN (0 / 0) as 0.
  if (filler) filler->SetFillAmount(totalEnergy > 0.0f ? currEnergy / totalEnergy : 0.0f);
  if (!pointsText) return;
  // Cut down, not rounded, so a part of a point is not shown as a whole one: 7.9 reads "7/10".
  const int points = static_cast<int>(currEnergy);
  std::string text = fmt::format("{}/{}", points, static_cast<int>(totalEnergy));
  if (currEnergy < totalEnergy && prefs().HasKey(prefkeys::kEnergy))
    text += "  +1 in " + FormatWait(MissionEnergy::SecondsToNext(prefs(), now));
  if (pointsText->text != text) pointsText->text = text;
}

void EnergySystem::UpdateEnergy(float value) {
  const float now = prefs().GetFloat(prefkeys::kEnergy, 0.0f);
  // With a maximum of 10, 9 plus 3 is stored as 10, and 0.5 minus 1 as 0. totalEnergy must not be
  // negative, because std::clamp needs its lower bound to be no greater than the upper.
  prefs().SetFloat(prefkeys::kEnergy, std::clamp(now + value, 0.0f, totalEnergy));
  UpdateUI();
}

void EnergySystem::WatchVideoForEnergy() {
  AdsManager* ads = AdsManager::Instance(engine()).Get();
  if (!ads) return;
  // Removing before adding keeps a single registration when the button is pressed again before a
  // result arrives.
  ads->OnRewardedVideoCallBack.Remove(this, &EnergySystem::Instance_OnRewardedVideoCallBack);
  ads->OnRewardedVideoCallBack.Add(this, &EnergySystem::Instance_OnRewardedVideoCallBack);
  ads->ShowRewardedVideo(kEnergyReward, static_cast<int>(totalEnergy));
}

void EnergySystem::Instance_OnRewardedVideoCallBack(RewardVideoResults _result,
                                                    RewardType _rewardType,
                                                    int /*_valueOfReward*/) {
  // Taken off before the result is judged, so an unfinished video ends the listening too.
  if (AdsManager* ads = AdsManager::Instance(engine()).Get())
    ads->OnRewardedVideoCallBack.Remove(this, &EnergySystem::Instance_OnRewardedVideoCallBack);
  if (_result != RewardVideoResults::Completed || _rewardType != kEnergyReward) return;
  MissionEnergy::Fill(prefs(), engine().clock().NowUnix());
  // Must come before the event, which reports the currEnergy that this call reads back from the
  // store.
  UpdateUI();
  Emit("energy_filled", {{"energy", static_cast<double>(currEnergy)}});
}

}  // namespace curbside
