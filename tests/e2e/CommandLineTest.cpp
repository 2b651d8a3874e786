// The executable as a player or a script meets it: flags, exit codes and the
// summary line that ends a headless run.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace {

struct RunResult {
  int exitCode = -1;
  std::string out;
};

RunResult RunCurbside(const std::string& args, const std::string& folder = "curbside-cli-test") {
  const auto prefs = std::filesystem::temp_directory_path() / folder / "prefs.db";
  std::string cmd =
      // --web-base: a closed loopback port, so nothing leaves the machine.
      std::string(CURBSIDE_APP_PATH) + " --web-base http://127.0.0.1:9 --prefs " + prefs.string() +
      " " + args + " 2>/dev/null";
  RunResult r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  while (std::fgets(buf.data(), buf.size(), p)) r.out += buf.data();
  int status = pclose(p);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

std::string LastLine(const std::string& s) {
  auto end = s.find_last_not_of('\n');
  if (end == std::string::npos) return {};
  auto start = s.rfind('\n', end);
  return s.substr(start == std::string::npos ? 0 : start + 1,
                  end - (start == std::string::npos ? 0 : start + 1) + 1);
}

TEST(CommandLineTest, HeadlessRunEndsWithItsSummaryLine) {
  RunResult r = RunCurbside("--headless --frames 120");
  ASSERT_EQ(r.exitCode, 0);
  auto summary = nlohmann::json::parse(LastLine(r.out));
  EXPECT_EQ(summary["frames"], 120);
  EXPECT_TRUE(summary["scene"].is_string()) << "the scene at exit is named";
}

TEST(CommandLineTest, EventsPrintTheSceneLoadAsAJsonLine) {
  RunResult r = RunCurbside("--headless --frames 2 --events");
  ASSERT_EQ(r.exitCode, 0);
  auto first = nlohmann::json::parse(r.out.substr(0, r.out.find('\n')));
  EXPECT_EQ(first["event"], "scene_loaded");
  EXPECT_EQ(first["scene"], "Splash") << "the build starts in its first scene";
}

TEST(CommandLineTest, BadFlagsExitWithCodeTwo) {
  for (const char* bad : {"--frames -1", "--frames many", "--fixed-dt 0", "--seconds -5",
                          "--no-such-flag", "--headless --scene Nowhere"}) {
    RunResult r = RunCurbside(bad);
    EXPECT_EQ(r.exitCode, 2) << bad;
    EXPECT_EQ(r.out.find('{'), std::string::npos) << "no summary after a usage error: " << bad;
  }
}

// --level and --car store "CarRecommended" as the car screen does, so the
// countdown's pop-up comes only for a car that does not suit the level
// (car 1 suits levels 1 to 3, car 2 levels 2 to 5).
TEST(CommandLineTest, DirectPlayShowsTheCarPopUpOnlyForACarThatDoesNotSuitTheLevel) {
  struct Case {
    const char* args;
    bool popup;
  } cases[] = {
      {"--level 2 --car 1", false},
      {"--level 5 --car 1", true},
      {"--level 5 --car 2", false},
  };
  for (const Case& c : cases) {
    const std::string folder = "curbside-cli-recommended-test";
    std::filesystem::remove_all(std::filesystem::temp_directory_path() / folder);
    RunResult r = RunCurbside(std::string("--headless --events --frames 240 ") + c.args, folder);
    ASSERT_EQ(r.exitCode, 0) << c.args;
    const bool popup = r.out.find("\"car_recommendation\"") != std::string::npos;
    EXPECT_EQ(popup, c.popup) << c.args;
  }
}

}  // namespace
