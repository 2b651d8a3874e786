#pragma once
// The seven-day gift panel: one button per day (child 0 the collected mark,
// child 1 the amount label "X" + amount), the days already collected in
// this cycle marked, only today's gift pressable while it is due. Pressing
// it pays through CheckDailyBonuns, marks the day and shows a coin burst
// with a sound. Fewer than seven buttons or amounts are allowed: what is
// missing is skipped (a day without an amount pays nothing).
//
// Lifetime: the panel object of the "MissionMenu" scene, set up on its
// first showing.
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Ref.h"

namespace cs {
class AudioSource;
class Button;
}  // namespace cs

namespace curbside {

class CheckDailyBonuns;

class DailyBonusUiController : public cs::Component {
 public:
  // Seconds the coin burst stays.
  static constexpr float kEffectSeconds = 2.0f;

  cs::Ref<CheckDailyBonuns> refCheckDailyBonus;
  std::vector<cs::Ref<cs::Button>> RewardImages;
  std::vector<int> RewardAmount;
  cs::Prefab CoinsEffect;
  cs::AudioClipPtr CoinSound;
  // Where CoinSound plays: a source on the main camera.
  cs::Ref<cs::AudioSource> coinSource;

  void Awake() override;

  void ActiveRewardImage();
  void RewardCollected_Day1() { Collect(1); }
  void RewardCollected_Day2() { Collect(2); }
  void RewardCollected_Day3() { Collect(3); }
  void RewardCollected_Day4() { Collect(4); }
  void RewardCollected_Day5() { Collect(5); }
  void RewardCollected_Day6() { Collect(6); }
  void RewardCollected_Day7() { Collect(7); }
  void ShowCoins_Effect_And_Sound(int id);
  void ClosePress();

  // Day `day` (1..7): pays only while that day's button is pressable.
  void Collect(int day);

 private:
  cs::Button* Day(int index) const;
};

}  // namespace curbside
