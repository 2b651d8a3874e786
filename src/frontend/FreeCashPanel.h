#pragma once
// The free-cash pop-up: pays `TimerReward` each time its countdown
// (`TimeInSecondsToRewardAfter`, 30 minutes by default) has run out, keeps
// the countdown across launches ("RewardTimer" seconds left as of
// "LastGameTime", a tick text of frontend/DateText.h) and types its titles
// letter by letter.
//
// The countdown follows the wall clock, so time with the pop-up closed and
// time with it open count alike. A collection stores its deadline at once
// (before the cash), so a pop-up that goes away by a scene change or a kill
// does not pay again. Elapsed time is never negative (a clock set back
// counts as no time) and the remainder never exceeds the full period; a
// "LastGameTime" that does not parse counts as no elapsed time.
//
// Lifetime: a copy of a template made by the hub's free-cash button; it
// destroys itself when its main panel closes.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/RoutineScheduler.h"

namespace cs {
class Text;
}

namespace curbside {

class FreeCashPanel : public cs::Component {
 public:
  enum class rewards { Cash = 0, Gold = 1 };

  // A sub-panel, found by its object's name, with its typed title.
  struct PanelSystem {
    cs::Ref<cs::GameObject> panel;
    cs::Ref<cs::Text> TitleMsg;
    // Seconds per letter (game time).
    float msgSpeed = 0.2f;
    // The title routine running now, if any.
    cs::RoutineHandle typing;

    void Enable();
    void Disable();
    cs::Routine typeMessage(std::string message);
  };

  static constexpr const char* kMainPanel = "MainPanel";
  static constexpr const char* kVideoPanel = "VideoCashPanel";
  static constexpr const char* kTimerRunningPanel = "TimerRewardPanel_timer_running";
  static constexpr const char* kNoTimerPanel = "TimerRewardPanel_No_Timer";

  rewards RewardType = rewards::Cash;
  cs::Ref<cs::Text> FreeCashTimeTxt;
  float TimeInSecondsToRewardAfter = 1800.0f;
  int TimerReward = 100;
  int videoReward = 100;
  cs::Ref<cs::GameObject> OffersPanel;
  float rewardTime = 0.0f;
  bool canCollectReward = false;
  // Set up by the scene before start and not resized afterwards (the title
  // routines point into it).
  std::vector<PanelSystem> Panels;
  std::string tempMsg;

  void Start() override;
  void Update() override;

  void OpenPanel(const std::string& name);
  void ClosePanel(const std::string& name);
  void CollectTimerReward();
  void setTitleMessage(PanelSystem& CurrentPanel, const std::string& TitleMessage);
  // The offers button: shows (true) or hides (false) the offers panel.
  void ShowOffers(bool show);

  // The title of the sub-panel called `name` (empty for an unknown name).
  std::string TitleFor(const std::string& name) const;
  // "00h 29m 59s": whole seconds, hours in total.
  static std::string FormatCountdown(double seconds);
  // "30m 00s": minutes in total and seconds of a period.
  static std::string FormatPeriod(double seconds);
  static const char* RewardName(rewards type);

 private:
  void SetCollectable();
  double deadline_ = 0.0;  // wall-clock instant the countdown ends, Unix seconds
};

}  // namespace curbside
