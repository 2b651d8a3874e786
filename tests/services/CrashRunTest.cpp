// The executable's crash run with the simulated ad network's outcomes set
// by --ads: the respawn video taken and granted, or never available.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

struct RunOutput {
  int exitCode = -1;
  std::vector<nlohmann::json> lines;

  std::vector<nlohmann::json> Events(const std::string& type) const {
    std::vector<nlohmann::json> out;
    for (auto& l : lines)
      if (l.contains("event") && l["event"] == type) out.push_back(l);
    return out;
  }
  int Placements(const std::string& name) const {
    int n = 0;
    for (auto& e : Events("ad_placement")) n += e["placement"] == name;
    return n;
  }
};

RunOutput RunCurbside(const std::string& args) {
  // One folder per test: CTest runs the tests of this file in parallel.
  const auto dir = std::filesystem::path(CURBSIDE_TEST_BINARY_DIR) / "crash-run-test" /
                   ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::filesystem::remove_all(dir);
  // --web-base: a closed loopback port, so nothing leaves the machine.
  const std::string cmd = std::string(CURBSIDE_APP_PATH) +
                          " --web-base http://127.0.0.1:9 --prefs " + (dir / "prefs.db").string() +
                          " " + args + " 2>/dev/null";
  RunOutput r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::string out;
  std::array<char, 4096> buf{};
  while (std::fgets(buf.data(), buf.size(), p)) out += buf.data();
  const int status = pclose(p);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    if (nlohmann::json::accept(line)) r.lines.push_back(nlohmann::json::parse(line));
  return r;
}

TEST(CrashRunTest, WatchedRespawnVideoAddsThirtySecondsAndTheLevelIsFinished) {
  const RunOutput r =
      RunCurbside("--headless --level 2 --autoplay crash --events --ads rewarded=complete");
  ASSERT_EQ(r.exitCode, 0);
  const auto fails = r.Events("fail");
  const auto rewards = r.Events("reward");
  const auto continues = r.Events("continue");
  const auto completes = r.Events("complete");
  ASSERT_EQ(fails.size(), 1u);
  ASSERT_EQ(rewards.size(), 1u);
  ASSERT_EQ(continues.size(), 1u);
  ASSERT_EQ(completes.size(), 1u);
  EXPECT_EQ(rewards[0]["type"], "Continue");
  // The clock runs out the frame in which the failure is reported: one
  // frame (1/60 s) of difference at most.
  EXPECT_NEAR(continues[0]["time_left"].get<double>(), fails[0]["time_left"].get<double>() + 30.0,
              0.02);
  EXPECT_LT(fails[0]["frame"], rewards[0]["frame"]);
  EXPECT_LT(rewards[0]["frame"], completes[0]["frame"]);
  EXPECT_EQ(r.lines.back()["outcome"], "complete");
  EXPECT_EQ(r.Placements("OnGameFail"), 0);
}

TEST(CrashRunTest, WithoutARespawnVideoTheOfferExpiresAfterFifteenSecondsAndAsksForTheAdOnce) {
  const RunOutput r =
      RunCurbside("--headless --level 2 --autoplay crash --events --ads rewarded=never");
  ASSERT_EQ(r.exitCode, 0);
  const auto panel = r.Events("fail_panel");
  const auto expired = r.Events("respawn_offer_expired");
  ASSERT_EQ(panel.size(), 1u);
  ASSERT_EQ(expired.size(), 1u);
  // Run time, not wall time: the headless loop steps 1/60 s frames.
  EXPECT_NEAR(expired[0]["t"].get<double>() - panel[0]["t"].get<double>(), 15.0, 0.05);
  EXPECT_EQ(r.Placements("OnGameFail"), 1);
  EXPECT_TRUE(r.Events("reward").empty());
  EXPECT_EQ(r.lines.back()["outcome"], "fail");
}

TEST(CrashRunTest, BadAdsSettingsExitWithCodeTwo) {
  for (const char* bad :
       {"--ads fill=3", "--ads rewarded=sometimes", "--ads latency=soon", "--ads colour=blue"}) {
    const RunOutput r = RunCurbside(std::string("--headless --frames 1 ") + bad);
    EXPECT_EQ(r.exitCode, 2) << bad;
    EXPECT_TRUE(r.lines.empty()) << bad;
  }
}

}  // namespace
