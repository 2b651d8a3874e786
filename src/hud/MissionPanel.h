#pragma once
// The taxi mission's read-outs on the HUD (gameplay's MissionHud): the job
// line, the meter (the fare riding and the cash earned) and the distance to
// the customer or the destination; and the mission texts of the end panels
// (their titles and a line under them). Hidden in the level mode.
//
// Lifetime: an object of the HUD's canvas.
#include <string>

#include "gameplay/MissionHud.h"
#include "platform/engine/Ref.h"

namespace cs {
class Text;
}

namespace curbside {

class MissionPanel : public MissionHud {
 public:
  cs::Ref<cs::GameObject> panel;
  cs::Ref<cs::Text> jobText, meterText, distanceText;
  // The end panels' titles and their mission lines.
  cs::Ref<cs::Text> clearTitle, failTitle, clearLine, failLine;

  void ShowMissionPanel(bool shown) override;
  void DisplayJob(const std::string& job) override;
  void DisplayMeter(int earned, int riding) override;
  void DisplayDistance(float metres) override;
  void DisplayMissionEnd(const std::string& title, const std::string& line) override;

  // "850 m", "1.2 km".
  static std::string FormatDistance(float metres);
};

}  // namespace curbside
