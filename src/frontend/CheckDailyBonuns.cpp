/*
 * Decides at start whether a daily gift is due, opens the gift panel after a short delay, and
 * records the gift once it is collected. Start compares the stored login time with the clock and
 * may call SchedulePopUp, whose callback shows the panel and then unlocks today's button. The
 * panel calls back into RewardCollected, which moves the stored day index and restarts the waiting
 * period.
 */
#include "frontend/CheckDailyBonuns.h"

#include <algorithm>

#include "core/Constants.h"
#include "core/PrefKeys.h"
#include "frontend/DailyBonusUiController.h"
#include "frontend/DateText.h"
#include "frontend/MenuClock.h"
#include "frontend/UIController.h"
#include "platform/engine/Log.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PrefTransaction.h"

namespace curbside {

void CheckDailyBonuns::Awake() {
  if (DailyBonus) refDailyBonusUIController = DailyBonus->GetComponent<DailyBonusUiController>();
}

void CheckDailyBonuns::Start() {
  const double now = MenuClock::NowUnix(engine());
  // Only the presence of this key is tested, not its value. RewardCollected writes it, so a player
  // who has never collected takes the last branch and is offered the gift again at each start.
  if (prefs().HasKey(prefkeys::kHasLogin)) {
    const auto last = DateText::ParseIso(prefs().GetString(prefkeys::kLoginDayTime));
    if (!last) {
      cs::Log::Warning(
          "the last daily gift time does not read as a date: counted as a first start");
      ResetTime();
      SchedulePopUp();
    } else if (static_cast<double>(*last) > now) {
      cs::Log::Warning(
          "the last daily gift lies in the future (the clock went back): reset to now");
      // The comparison is strict: a difference of exactly 86400 seconds is not yet due, 86401 is.
      // The time is not reset here, so an uncollected gift stays due at the next start.
      ResetTime();
    } else if (now - static_cast<double>(*last) > kGiftPeriodSeconds) {
      SchedulePopUp();
    }
  } else {
    ResetTime();
    SchedulePopUp();
  }
  uiController = FindObjectOfType<UIController>();
}

void CheckDailyBonuns::SchedulePopUp() {
  giftDue_ = true;
  Invoke("ShowDailyBonusPopUp", kPopUpDelay, [this] {
    // The panel must be shown first: its Awake turns the day buttons off on the first showing, and
    // ShowRewardButton then turns today's on.
    ShowDailyBonusPopUp();
    ShowRewardButton();
  });
}

void CheckDailyBonuns::ShowDailyBonusPopUp() {
  if (!DailyBonus) return;
  DailyBonus->SetActive(true);
  // Looks the controller up again in case Awake did not find it, since ShowRewardButton does
  // nothing without it.
  if (!refDailyBonusUIController)
    refDailyBonusUIController = DailyBonus->GetComponent<DailyBonusUiController>();
  Emit("daily_gift_offered", {{"day", std::int64_t{CurrentGiftStatus() + 1}}});
}

void CheckDailyBonuns::ShowRewardButton() {
  if (refDailyBonusUIController) refDailyBonusUIController->ActiveRewardImage();
}

int CheckDailyBonuns::CurrentGiftStatus() const {
  return std::clamp(prefs().GetInt(prefkeys::kCurrentGiftCollected, 0), 0, kGiftDays - 1);
}

void CheckDailyBonuns::RewardCollected(int reward) {
  // Read before the index is overwritten, because the event below reports the day just collected.
  const int g = CurrentGiftStatus();
  {
    // The record of the gift and its cash reach the store in one write: a
    // kill can neither pay it twice nor lose it.
    cs::PrefTransaction together(prefs());
    prefs().SetInt(prefkeys::kHasLogin, 0);
    ResetTime();
    // The modulo starts a new cycle: index 6, the seventh day, is followed by 0.
    prefs().SetInt(prefkeys::kCurrentGiftCollected, (g + 1) % kGiftDays);
    Constants::SetTotalCash(prefs(), reward);
  }
  if (uiController) uiController->UpdateTotalCashUI();
  Emit("daily_gift", {{"day", std::int64_t{g + 1}},
                      {"amount", std::int64_t{reward}},
                      {"cash", std::int64_t{Constants::GetTotalCash(prefs())}}});
}

void CheckDailyBonuns::ResetTime() {
  prefs().SetString(prefkeys::kLoginDayTime, DateText::FormatIso(MenuClock::NowUnix(engine())));
}

}  // namespace curbside
