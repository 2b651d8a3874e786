/*
 * Runs the panel of daily gift buttons: it marks the days already taken, unlocks the current one
 * and pays it out when pressed. Awake locks all the buttons, and ActiveRewardImage, called by
 * CheckDailyBonuns after it opens the panel, unlocks one. Collect hands the amount to
 * CheckDailyBonuns, which keeps the stored progress, and then plays the coin effect and sound.
 */
#include "frontend/DailyBonusUiController.h"

#include <string>

#include <fmt/format.h>

#include "core/Constants.h"
#include "frontend/CheckDailyBonuns.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefab.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace curbside {

// Takes a zero-based index and returns null outside the list or the cycle, so callers test the
// pointer instead of the range.
cs::Button* DailyBonusUiController::Day(int index) const {
  return index >= 0 && index < static_cast<int>(RewardImages.size()) &&
                 index < CheckDailyBonuns::kGiftDays
             ? RewardImages[index].Get()
             : nullptr;
}

void DailyBonusUiController::Awake() {
  refCheckDailyBonus = FindObjectOfType<CheckDailyBonuns>();
  if (!refCheckDailyBonus) return;
  const int g = refCheckDailyBonus->CurrentGiftStatus();
  for (int i = 0; i < CheckDailyBonuns::kGiftDays; ++i) {
    cs::Button* day = Day(i);
    if (!day) continue;
    day->interactable = false;
    cs::Transform& t = day->transform();
    // Each child is tested on its own, so a button with only the collected mark still gets that
    // mark set.
    if (t.childCount() > 1)
      if (auto* label = t.GetChild(1)->gameObject().GetComponentInChildren<cs::Text>())
        label->text =
            fmt::format("X{}", i < static_cast<int>(RewardAmount.size()) ? RewardAmount[i] : 0);
    // The index counts the days taken in this cycle: with 2 stored, days 1 and 2 are marked. After
    // day 7 it is 0 again and nothing is marked.
    if (t.childCount() > 0) t.GetChild(0)->gameObject().SetActive(i < g);
  }
}

void DailyBonusUiController::ActiveRewardImage() {
  if (!refCheckDailyBonus) return;
  if (cs::Button* today = Day(refCheckDailyBonus->CurrentGiftStatus())) today->interactable = true;
}

// The day is one-based, as the button handlers pass it, while the lists are zero-based. The
// button's interactable flag serves as the permission to pay.
void DailyBonusUiController::Collect(int day) {
  cs::Button* button = Day(day - 1);
  if (!refCheckDailyBonus || !button || !button->interactable) return;
  int amount = 0;
  // Needs no lower bound, because Day has already refused a negative index.
  if (day - 1 < static_cast<int>(RewardAmount.size()))
    amount = RewardAmount[day - 1];
  else
    cs::Log::Warning("daily gift day {} has no amount: it pays nothing", day);
  // Locked before paying, so a second press finds the button off and pays nothing.
  button->interactable = false;
  refCheckDailyBonus->RewardCollected(amount);
  if (button->transform().childCount() > 0)
    button->transform().GetChild(0)->gameObject().SetActive(true);
  ShowCoins_Effect_And_Sound(day - 1);
}

void DailyBonusUiController::ShowCoins_Effect_And_Sound(int id) {
  cs::Button* day = Day(id);
  if (day && CoinsEffect) {
    cs::GameObject* burst = Instantiate(CoinsEffect, &day->transform());
    // On the button's x and y (its own origin), keeping the burst's depth.
    if (auto* rt = burst->GetComponent<cs::RectTransform>())
      rt->SetAnchoredPosition3D({0.0f, 0.0f, rt->anchoredPosition3D().z});
    burst->transform().SetLocalEulerAngles({0.0f, -180.0f, 0.0f});
    // Keeps a Ref for the delayed call and tests it there, since the burst may be gone before the
    // two seconds are over.
    cs::Ref<cs::GameObject> done = burst;
    Invoke("DestroyCoins", kEffectSeconds, [this, done] {
      if (done) Destroy(done.Get());
    });
  }
  // Independent of the burst: without a coin prefab the sound still plays, provided the clip, the
  // source and the sound setting allow it.
  if (CoinSound && coinSource && Constants::isSoundOn(prefs()))
    coinSource->PlayOneShot(CoinSound, 1.0f);
}

void DailyBonusUiController::ClosePress() {
  gameObject().SetActive(false);
}

}  // namespace curbside
