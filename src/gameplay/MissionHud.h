#pragma once
// What a taxi mission asks of the heads-up display beside LevelHud: the job
// line (whom to fetch, where to go), the meter (fare so far and the clock)
// and the distance left to the current target. The HUD's MissionPanel is
// the one implementation; a test may give a fake. A component, so a handle
// to it tests false once the HUD's object has gone.
#include <string>

#include "platform/engine/Component.h"

namespace curbside {

class MissionHud : public cs::Component {
 public:
  // Shows the mission read-outs (hidden in the level mode).
  virtual void ShowMissionPanel(bool shown) = 0;
  // "Pick up the customer", "Drive to the hotel".
  virtual void DisplayJob(const std::string& job) = 0;
  // The cash the job has earned so far and the fare riding now.
  virtual void DisplayMeter(int earned, int riding) = 0;
  // Metres to the current target, straight-line.
  virtual void DisplayDistance(float metres) = 0;
  // The end panels' titles and lines for a mission.
  virtual void DisplayMissionEnd(const std::string& title, const std::string& line) = 0;
};

}  // namespace curbside
