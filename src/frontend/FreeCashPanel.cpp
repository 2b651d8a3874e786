/*
 * Runs a pop-up that pays a timed reward and switches between named sub-panels. Start rebuilds the
 * countdown from two stored values, Update recomputes it from deadline_, and both go through
 * SetCollectable once it has run out; collecting stores the next deadline and starts over.
 * OpenPanel picks the title and hands it to a routine that types it, and ClosePanel on the main
 * panel saves the rest of the countdown and destroys the object. Update, collecting and closing
 * share canCollectReward and rewardTime.
 */
#include "frontend/FreeCashPanel.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/Constants.h"
#include "core/PrefKeys.h"
#include "frontend/DateText.h"
#include "frontend/MenuClock.h"
#include "frontend/UIController.h"
#include "platform/engine/Log.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PrefTransaction.h"
#include "platform/ui/Text.h"

namespace curbside {

void FreeCashPanel::PanelSystem::Enable() {
  if (panel) panel->SetActive(true);
}

void FreeCashPanel::PanelSystem::Disable() {
  if (panel) panel->SetActive(false);
}

// Each letter comes after a wait, so at 0.2 s a nine-letter title such as "Free Cash" takes about
// 1.8 s. The message is taken by value because the routine outlives the call that started it.
cs::Routine FreeCashPanel::PanelSystem::typeMessage(std::string message) {
  if (TitleMsg) TitleMsg->text.clear();
  for (char c : message) {
    co_await cs::WaitForSeconds{msgSpeed};
    if (TitleMsg) TitleMsg->text += c;
  }
}

const char* FreeCashPanel::RewardName(rewards type) {
  return type == rewards::Gold ? "Gold" : "Cash";
}

std::string FreeCashPanel::FormatCountdown(double seconds) {
  // Negative input becomes 0 and fractions are dropped: 3725.9 gives 3725, hence 1 hour, 62 % 60 =
  // 2 minutes and 5 seconds, "01h 02m 05s".
  const auto whole = static_cast<long long>(std::floor(std::max(seconds, 0.0)));
  return fmt::format("{:02}h {:02}m {:02}s", whole / 3600, (whole / 60) % 60, whole % 60);
}

std::string FreeCashPanel::FormatPeriod(double seconds) {
  const auto whole = static_cast<long long>(std::floor(std::max(seconds, 0.0)));
  return fmt::format("{}m {:02}s", whole / 60, whole % 60);
}

std::string FreeCashPanel::TitleFor(const std::string& name) const {
  const std::string reward = RewardName(RewardType);
  if (name == kMainPanel) return "Free Cash";
  if (OffersPanel && name == OffersPanel->name) return "Complete offers to earn \n Free Gold";
  if (name == kVideoPanel)
    return "Watch video to earn \n" + std::to_string(videoReward) + " " + reward;
  // The countdown text is copied in as it stands when the panel opens; the title does not tick on.
  if (name == kTimerRunningPanel)
    return "Earn " + std::to_string(TimerReward) + " " + reward + " FREE! \n" +
           (FreeCashTimeTxt ? FreeCashTimeTxt->text : std::string()) +
           "\n \n Watch Video or Complete offer to earn more Gold";
  if (name == kNoTimerPanel)
    return "Congratulations!\n You have earned " + std::to_string(TimerReward) + " " + reward +
           "\nCome back in: \n " + FormatPeriod(TimeInSecondsToRewardAfter);
  return {};
}

// With canCollectReward set, Update stops counting and ClosePanel stores no remainder.
void FreeCashPanel::SetCollectable() {
  canCollectReward = true;
  rewardTime = 0.0f;
  if (FreeCashTimeTxt)
    FreeCashTimeTxt->text =
        "Collect!\n" + std::to_string(TimerReward) + " " + RewardName(RewardType);
}

void FreeCashPanel::Start() {
  const double now = MenuClock::NowUnix(engine());
  const float period = std::max(TimeInSecondsToRewardAfter, 0.0f);
  if (prefs().HasKey(prefkeys::kRewardTimer)) {
    const auto last = DateText::ParseTicks(prefs().GetString(prefkeys::kLastGameTime));
    if (!last) cs::Log::Warning("the free-cash time does not read as a date: no time counted");
    const double elapsed = last ? std::max(now - *last, 0.0) : 0.0;
    const float left = std::clamp(prefs().GetFloat(prefkeys::kRewardTimer, 0.0f), 0.0f, period);
    // With 600 s stored and 200 s passed, 400 s remain and the deadline is now + 400; with 700 s
    // passed the result is -100 and the reward is ready.
    rewardTime = static_cast<float>(left - elapsed);
    if (rewardTime > 0.0f) {
      canCollectReward = false;
      deadline_ = now + rewardTime;
    } else {
      SetCollectable();
    }
  } else {
    // Without a stored timer the reward is ready at once, with no first wait.
    prefs().SetFloat(prefkeys::kRewardTimer, period);
    SetCollectable();
  }
  if (!prefs().HasKey(prefkeys::kLastGameTime))
    prefs().SetString(prefkeys::kLastGameTime, DateText::FormatTicks(now));
  OpenPanel(kMainPanel);
}

void FreeCashPanel::Update() {
  if (canCollectReward) return;
  // The subtraction is done in double, because a float holds present-day Unix seconds only in
  // steps of 128 s.
  rewardTime = static_cast<float>(deadline_ - MenuClock::NowUnix(engine()));
  if (rewardTime > 0.0f) {
    if (FreeCashTimeTxt) FreeCashTimeTxt->text = "Collect In:\n" + FormatCountdown(rewardTime);
  } else {
    SetCollectable();
  }
}

void FreeCashPanel::CollectTimerReward() {
  if (!canCollectReward) {
    OpenPanel(kTimerRunningPanel);
    return;
  }
  // Cleared before paying, so another press lands on the timer-running panel.
  canCollectReward = false;
  const double now = MenuClock::NowUnix(engine());
  {
    // The next deadline and the cash reach the store in one write.
    cs::PrefTransaction together(prefs());
    prefs().SetString(prefkeys::kLastGameTime, DateText::FormatTicks(now));
    prefs().SetFloat(prefkeys::kRewardTimer, std::max(TimeInSecondsToRewardAfter, 0.0f));
    rewardTime = prefs().GetFloat(prefkeys::kRewardTimer, 0.0f);
    deadline_ = now + rewardTime;
    Constants::SetTotalCash(prefs(), TimerReward);
  }
  if (auto* hub = FindObjectOfType<UIController>()) hub->UpdateTotalCashUI();
  Emit("free_cash", {{"amount", std::int64_t{TimerReward}},
                     {"cash", std::int64_t{Constants::GetTotalCash(prefs())}}});
  if (FreeCashTimeTxt) FreeCashTimeTxt->text = "Collect In:\n" + FormatCountdown(rewardTime);
  OpenPanel(kNoTimerPanel);
}

// The main panel stays as it is under whichever sub-panel opens; an unknown name hides the other
// sub-panels and leaves tempMsg empty.
void FreeCashPanel::OpenPanel(const std::string& name) {
  tempMsg.clear();
  for (PanelSystem& p : Panels) {
    if (!p.panel) continue;
    if (p.panel->name == name) {
      p.Enable();
      tempMsg = TitleFor(name);
      setTitleMessage(p, tempMsg);
    } else if (p.panel->name != kMainPanel) {
      p.Disable();
    }
  }
}

void FreeCashPanel::setTitleMessage(PanelSystem& CurrentPanel, const std::string& TitleMessage) {
  // A new title stops the last one typing into the same label.
  if (CurrentPanel.typing) StopCoroutine(CurrentPanel.typing);
  CurrentPanel.typing = StartCoroutine(CurrentPanel.typeMessage(TitleMessage));
}

void FreeCashPanel::ClosePanel(const std::string& name) {
  for (PanelSystem& p : Panels)
    if (p.panel && p.panel->name == name) p.Disable();
  // Typing stops on all sub-panels, not just the closed one.
  for (PanelSystem& p : Panels)
    if (p.typing) StopCoroutine(p.typing);
  if (name != kMainPanel) return;
  if (!canCollectReward && rewardTime > 0.0f) {
    // Start subtracts the time since kLastGameTime from kRewardTimer, so the remainder needs a
    // fresh time stored beside it.
    prefs().SetString(prefkeys::kLastGameTime, DateText::FormatTicks(MenuClock::NowUnix(engine())));
    prefs().SetFloat(prefkeys::kRewardTimer, rewardTime);
  }
  Destroy(&gameObject());
}

void FreeCashPanel::ShowOffers(bool show) {
  if (!OffersPanel) return;
  if (show)
    OpenPanel(OffersPanel->name);
  else
    ClosePanel(OffersPanel->name);
}

}  // namespace curbside
