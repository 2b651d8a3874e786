/*
 * Writes the taxi mission's job, meter and distance into the HUD labels that are set, and the
 * mission's outcome into the titles and lines of both end panels.
 */
#include "hud/MissionPanel.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/ui/Text.h"

namespace curbside {

namespace {
void Write(const cs::Ref<cs::Text>& label, const std::string& text) {
  // An unchanged text is not assigned again, so a caller may repeat itself freely.
  if (label && label->text != text) label->text = text;
}
}  // namespace

void MissionPanel::ShowMissionPanel(bool shown) {
  if (panel) panel->SetActive(shown);
  if (!shown) return;
  Write(clearTitle, "JOB DONE!");
  Write(failTitle, "JOB FAILED");
}

void MissionPanel::DisplayJob(const std::string& job) {
  Write(jobText, job);
}

void MissionPanel::DisplayMeter(int earned, int riding) {
  Write(meterText, riding > 0 ? fmt::format("METER ${}   EARNED ${}", riding, earned)
                              : fmt::format("EARNED ${}", earned));
}

void MissionPanel::DisplayDistance(float metres) {
  Write(distanceText, FormatDistance(metres));
}

void MissionPanel::DisplayMissionEnd(const std::string& title, const std::string& line) {
  Write(clearTitle, title);
  Write(failTitle, title);
  for (const auto* label : {&clearLine, &failLine})
    if (*label) {
      (*label)->text = line;
      (*label)->gameObject().SetActive(!line.empty());
    }
}

std::string MissionPanel::FormatDistance(float metres) {
  // The negated test also turns NaN into 0, since NaN fails the comparison.
  if (!(metres >= 0.0f)) metres = 0.0f;
  // 849.6 reads "850 m"; 1234 reads "1.2 km".
  if (metres < 1000.0f) return fmt::format("{} m", static_cast<int>(std::lround(metres)));
  return fmt::format("{:.1f} km", metres / 1000.0f);
}

}  // namespace curbside
