// The analytics layer: the collection switch, visits timed in real seconds,
// and the JSON lines it writes beside the preference store.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/ads/Analytics.h"
#include "platform/engine/Time.h"
#include "support/EngineFixture.h"

namespace curbside {
namespace {

// These tests call the engine's analytics object directly and read back the JSON lines it keeps in
// memory and appends to a file. Nothing is logged until collection is switched on, and the switch
// itself writes a line, which the line counts include.
class AnalyticsTest : public testing::EngineFixture {
 protected:
  cs::Analytics& analytics = cs::Analytics::Of(engine);
};

TEST_F(AnalyticsTest, NothingIsRecordedWhileCollectionIsOff) {
  analytics.LogEvent("early");
  analytics.SetUserProperty("sign_up_method", "Google");
  EXPECT_TRUE(analytics.lines().empty());
  analytics.SetAnalyticsCollectionEnabled(true);
  analytics.LogEvent("late", {{"level", "3"}});
  // One line for switching collection on and one for the late event; the two earlier calls are
  // dropped, not kept for later.
  ASSERT_EQ(analytics.lines().size(), 2u);
  const auto line = nlohmann::json::parse(analytics.lines().back());
  EXPECT_EQ(line["kind"], "event");
  EXPECT_EQ(line["name"], "late");
  EXPECT_EQ(line["params"]["level"], "3");
}

TEST_F(AnalyticsTest, VisitCountsAfterTheEngagementTimeAndEndsAfterInactivity) {
  analytics.SetAnalyticsCollectionEnabled(true);
  analytics.SetMinimumSessionDuration(10.0);
  analytics.SetSessionTimeoutDuration(30.0);
  time().SetTimeScale(0.0f);  // real time counts, not game time
  StepSeconds(9.0);
  EXPECT_EQ(analytics.sessionCount(), 0);
  StepSeconds(1.5);
  EXPECT_EQ(analytics.sessionCount(), 1);
  // The event comes 15 s later, and 25 s after it is still under the 30 s limit; another 6 s makes
  // 31 and ends the visit.
  StepSeconds(15.0);
  analytics.LogEvent("still_here");
  StepSeconds(25.0);
  EXPECT_EQ(analytics.sessionCount(), 1) << "activity keeps the visit open";
  StepSeconds(6.0);
  EXPECT_NE(analytics.lines().back().find("session_end"), std::string::npos);
  StepSeconds(11.0);
  EXPECT_EQ(analytics.sessionCount(), 2) << "a new visit began and counted";
}

TEST_F(AnalyticsTest, LinesAreAppendedToTheFileAsJson) {
  const auto dir = std::filesystem::path(CURBSIDE_TEST_BINARY_DIR) / "analytics_test";
  // Lines are appended, so a file left by an earlier run would spoil the count.
  std::filesystem::remove_all(dir);
  analytics.SetOutputFile(dir / "analytics.jsonl");
  analytics.SetAnalyticsCollectionEnabled(true);
  analytics.SetCurrentScreen("MainMenu", "Active");
  analytics.LogEvent("login");
  std::ifstream in(dir / "analytics.jsonl");
  std::string text;
  int lines = 0;
  while (std::getline(in, text)) {
    EXPECT_TRUE(nlohmann::json::accept(text)) << text;
    ++lines;
  }
  // Switching on, the screen change and the login event.
  EXPECT_EQ(lines, 3);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace curbside
