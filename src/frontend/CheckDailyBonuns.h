#pragma once
// The daily login gift's clock: when the mission menu starts it decides
// whether more than 24 hours have passed since the last collected gift
// ("LoginDayTime") and, if so, opens the seven-day gift panel one second
// later with today's gift pressable. Gifts go day 1 to day 7, then day 1
// again ("CurrentGiftCollected", the index 0..6 of the next gift).
//
// Times are UTC instants: "LoginDayTime" is ISO-8601 UTC text
// (frontend/DateText.h), so a change of time zone, summer time, language or
// region moves nothing. A value that does not parse counts as a first start;
// one in the future (the clock was set back) is reset to now: no gift now,
// the next one 24 hours later.
//
// A collection writes the login time and the next index before the cash, so
// a process killed at any instant of it pays at most once.
//
// Lifetime: an object of the "MissionMenu" scene.
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace curbside {

class DailyBonusUiController;
class UIController;

class CheckDailyBonuns : public cs::Component {
 public:
  static constexpr double kGiftPeriodSeconds = 24.0 * 60.0 * 60.0;
  static constexpr int kGiftDays = 7;
  // Seconds after start before the panel opens.
  static constexpr float kPopUpDelay = 1.0f;

  // The gift panel; carries a DailyBonusUiController.
  cs::Ref<cs::GameObject> DailyBonus;
  cs::Ref<DailyBonusUiController> refDailyBonusUIController;
  cs::Ref<UIController> uiController;

  void Awake() override;
  void Start() override;

  void ShowDailyBonusPopUp();
  void ShowRewardButton();
  // The index 0..6 of the next gift (a stored value outside is clamped).
  int CurrentGiftStatus() const;
  // Pays `reward` for today's gift and moves the cycle on.
  void RewardCollected(int reward);
  // Stores now as the last collection time.
  void ResetTime();
  // Whether the panel was scheduled by this start.
  bool giftDue() const { return giftDue_; }

 private:
  void SchedulePopUp();
  bool giftDue_ = false;
};

}  // namespace curbside
