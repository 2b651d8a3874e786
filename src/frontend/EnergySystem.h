#pragma once
// The mission-mode menu's energy bar: shows the stored "Energy" as a
// fraction of `totalEnergy`, and the points as text with the wait for the
// next one. The points follow MissionEnergy's rules (a mission start costs
// 1, one comes back every 5 minutes of wall-clock time up to the maximum,
// a rewarded video fills the bar); the bar refreshes them once a second of
// real time, so points earned while the menu is open appear. The bar shows
// the fraction clamped to 0..1 (a zero maximum shows an empty bar).
//
// Lifetime: an object of its scene. A video asked for by WatchVideoForEnergy
// is listened for until its result arrives or the bar goes.
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "services/RewardType.h"
#include "services/RewardVideoResults.h"

namespace cs {
class Image;
class Text;
}  // namespace cs

namespace curbside {

class EnergySystem : public cs::Component {
 public:
  // Energy units of a full bar.
  float totalEnergy = 10.0f;
  // Last value read from the store (replaced as soon as the bar is enabled).
  float currEnergy = 2.0f;
  cs::Ref<cs::Image> filler;
  // "7/10" and, below the maximum, "+1 in 4:12"; optional.
  cs::Ref<cs::Text> pointsText;

  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void UpdateUI();
  // Adds `value` (may be negative) to the stored energy, kept within
  // 0..totalEnergy, and shows it.
  void UpdateEnergy(float value);
  // Asks for a rewarded video; a completed one fills the bar.
  void WatchVideoForEnergy();
  void Instance_OnRewardedVideoCallBack(RewardVideoResults _result, RewardType _rewardType,
                                        int _valueOfReward);
  // "m:ss" of a wait in whole seconds.
  static std::string FormatWait(int seconds);

 private:
  double nextRefresh_ = 0.0;
};

}  // namespace curbside
