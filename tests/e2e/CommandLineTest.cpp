// The executable as a player or a script meets it: flags, exit codes and the
// summary line that ends a headless run.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/TempFolder.h"

namespace {

struct RunResult {
  int exitCode = -1;
  std::string out;
};

// Runs the game with its store in `folder` (a fresh folder of its own when
// none is given).
RunResult RunCurbside(const std::string& args, const std::filesystem::path& folder = {}) {
  std::optional<curbside::testing::TempFolder> own;
  if (folder.empty()) own.emplace("curbside-cli");
  const auto prefs = (folder.empty() ? own->path() : folder) / "prefs.db";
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

// Every hostile or broken command line: its exit code, and what it says.
// 0 = ran, 1 = the run failed, 2 = a usage error (nothing ran).
TEST(CommandLineTest, HostileFlagsTable) {
  const curbside::testing::TempFolder dir("curbside-cli-hostile");
  std::filesystem::create_directories(dir / "a-directory");
  // Windowed runs draw offscreen. Under LeakSanitizer the GL driver's own
  // allocations, left at exit in a library it has already unloaded, are not
  // the game's: leak checks stay on for every headless case.
  const std::string shot =
      "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 ";
  struct Case {
    std::string env;
    std::string args;
    int exitCode;
    const char* says;  // in standard error; "" for anything
  };
  const Case cases[] = {
      {"", "--headless --fixed-dt nan --frames 3", 2, "--fixed-dt: 'nan' is not a number"},
      {"", "--headless --seconds nan", 2, "--seconds: 'nan' is not a number"},
      {"", "--headless --seconds inf", 2, "out of range"},
      {"", "--headless --fixed-dt 1e-30", 2, "out of range"},
      {"", "--headless --seed -1", 2, "--seed: '-1' is out of range"},
      {"", "--headless --seed 1e23", 2, "--seed: '1e23' is out of range"},
      {"", "--headless --seed 0x10", 2, "not a whole number"},
      {"", "--headless --frames 1.5", 2, "not a whole number"},
      {"", "--headless --frames 99999999999999999999", 2, "out of range"},
      {"", "--headless --level 0", 2, "--level: '0' is out of range: use a value from 1 to 10"},
      {"", "--headless --level 11", 2, "out of range"},
      {"", "--headless --car -1", 2, "out of range"},
      {"", "--headless --frames 1 --render-scale nan", 2, "--render-scale: 'nan' is not a number"},
      {"", "--headless --frames 1 --render-scale 0.1", 2, "out of range"},
      {"", "--headless --ads latency=1e308", 2, "--ads latency: '1e308' is out of range"},
      {"", "--headless --ads fill=nan", 2, "--ads fill: 'nan' is not a number"},
      {"", "--headless --frames 2 --telemetry ''", 2, "--telemetry needs a file name"},
      {"", "--headless --frames 2 --telemetry " + (dir / "a-directory").string(), 2,
       "is a folder: give a file name inside it"},
      {"", "--headless --frames 2 --telemetry " + (dir / "missing" / "car.jsonl").string(), 2,
       "--telemetry cannot write"},
      {"", "--headless --frames 2 --log-level loud", 2, "--log-level 'loud' is not a level"},
      // An empty value never quietly means the default.
      {"", "--headless --frames 2 --scene ''", 2, "--scene was given an empty value"},
      {"", "--headless --frames 2 --clock ''", 2, "--clock was given an empty value"},
      {"", "--headless --frames 2 --autoplay ''", 2, "--autoplay was given an empty value"},
      {"", "--headless --frames 2 --ads ''", 2, "--ads was given an empty value"},
      {"", "--headless --frames 2 --answer ''", 2, "--answer was given an empty value"},
      {"", "--headless --frames ''", 2, "--frames: '' is not a whole number"},
      // An answer for no dialog would answer nothing.
      {"", "--headless --frames 2 --answer agepopup=no", 2, "'agepopup' names no dialog"},
      {"", "--headless --frames 2 --answer AgePopUp=no,Consent=yes", 0, ""},
      {"", "--headless --frames 2 --web-base http://127.0.0.1:99999", 2, "a port from 1 to 65535"},
      {"", "--headless --frames 2 --web-base http://127.0.0.1:0", 2, "a port from 1 to 65535"},
      // A login time stored at 9999-12-31 would not read back a second later.
      {"", "--headless --frames 2 --clock 9999-12-31T23:59:59Z", 2, "outside the dates"},
      {"", "--headless --frames 2 --clock 1969-12-31T23:59:59Z", 2, "outside the dates"},
      {"", "--headless --frames 2 --clock 9998-12-31T23:59:59Z", 0, ""},
      {"", "--headless --frames 2 --prefs /dev/null", 2, "'/dev/null' is not a regular file"},
      {"", "--headless --frames 2 --prefs " + (dir / "a-directory").string(), 2,
       "is not a regular file"},
      {"", "--headless --frames 2 --telemetry /dev/full", 2, "is not a file that can be written"},
      {"", "--headless --frames 2 --telemetry /proc/version", 2,
       "is not a file that can be written"},
      {"", "--headless --seed 18446744073709551615 --frames 2", 0, ""},
      {"", "--headless --fixed-dt 0.5 --seconds 1", 0, ""},
      {shot, "--frames 2 --screenshot " + (dir / "a-directory").string(), 1, "screenshot"},
      {shot, "--frames 2 --screenshot /proc/version", 1, "screenshot"},
      {shot, "--frames 2 --screenshot " + (dir / "missing" / "shot.png").string(), 1, "screenshot"},
      {shot, "--frames 2 --screenshot " + (dir / "shot.png").string(), 0, "screenshot written"},
      // A windowed start that cannot have its window ends at once with the fix.
      {"env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ", "--frames 2", 1,
       "no display to open the game's window on"},
      {"SDL_VIDEODRIVER=no-such-driver ", "--frames 2", 1, "or pass --headless"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.env + "curbside " + c.args);
    // --web-base: a closed loopback port, so nothing leaves the machine.
    const bool ownPrefs = c.args.find("--prefs ") != std::string::npos;
    const bool ownBase = c.args.find("--web-base ") != std::string::npos;
    const std::string cmd =
        c.env + CURBSIDE_APP_PATH + (ownBase ? "" : " --web-base http://127.0.0.1:9") +
        (ownPrefs ? "" : " --prefs " + (dir / "prefs.db").string()) + " " + c.args + " 2>&1";
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::array<char, 4096> buf{};
    while (std::fgets(buf.data(), buf.size(), p)) out += buf.data();
    const int status = pclose(p);
    ASSERT_TRUE(WIFEXITED(status)) << out;
    EXPECT_EQ(WEXITSTATUS(status), c.exitCode) << out;
    EXPECT_NE(out.find(c.says), std::string::npos) << out;
    if (c.exitCode == 1) {
      EXPECT_EQ(out.find("screenshot written"), std::string::npos) << out;
    }
  }
}

// A packager's and a bug reporter's view: --version names the build, and
// --log-level sets how much of the log reaches standard error.
TEST(CommandLineTest, VersionNamesTheBuildAndLogLevelFiltersTheLog) {
  const RunResult version = RunCurbside("--version");
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out.rfind("curbside " CURBSIDE_TEST_VERSION, 0), 0u) << version.out;

  const curbside::testing::TempFolder dir("curbside-log-level");
  auto stderrOf = [&](const std::string& level) {
    const std::string cmd = std::string(CURBSIDE_APP_PATH) +
                            " --web-base http://127.0.0.1:9 --headless --frames 30 --prefs " +
                            (dir / "prefs.db").string() + " --log-level " + level +
                            " 2>&1 >/dev/null";
    std::string err;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return err;
    std::array<char, 4096> buf{};
    while (std::fgets(buf.data(), buf.size(), p)) err += buf.data();
    EXPECT_EQ(pclose(p), 0) << err;
    return err;
  };
  const std::string debug = stderrOf("debug");
  const std::string info = stderrOf("info");
  const std::string error = stderrOf("error");
  EXPECT_NE(debug.find("[debug] "), std::string::npos) << debug;
  EXPECT_NE(debug.find("[info] "), std::string::npos) << debug;
  EXPECT_EQ(info.find("[debug] "), std::string::npos) << info;
  EXPECT_NE(info.find("[info] "), std::string::npos) << info;
  EXPECT_NE(info.find("[warning] "), std::string::npos) << info;
  EXPECT_EQ(error.find("[info] "), std::string::npos) << error;
  EXPECT_EQ(error.find("[warning] "), std::string::npos) << error;
}

// --telemetry follows the car a line per game step in a file of its own and
// leaves standard output (the events, the summary) exactly as it was.
TEST(CommandLineTest, TelemetryFollowsTheCarWithoutTouchingTheEvents) {
  const curbside::testing::TempFolder dir("curbside-cli-telemetry");
  const std::string run = "--headless --level 5 --autoplay --events --frames 900 ";
  const std::string file = (dir / "car.jsonl").string();
  RunResult plain = RunCurbside(run, dir / "plain");
  RunResult followed = RunCurbside(run + "--telemetry " + file, dir / "followed");
  ASSERT_EQ(followed.exitCode, 0);
  EXPECT_EQ(followed.out, plain.out);

  std::ifstream in(file);
  std::string line;
  std::vector<nlohmann::json> lines;
  while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line));
  ASSERT_GT(lines.size(), 800u);
  std::set<std::string> states, targets;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const nlohmann::json& l = lines[i];
    SCOPED_TRACE(l.dump());
    for (const char* key : {"t", "x", "y", "z", "heading", "speed_kmh", "bay_fill"})
      EXPECT_TRUE(l[key].is_number()) << key;
    if (i > 0) {
      EXPECT_EQ(l["frame"], lines[i - 1]["frame"].get<int>() + 1);
    }
    states.insert(l["state"].get<std::string>());
    targets.insert(l["target"].get<std::string>());
  }
  // The countdown, stopped by the car pop-up (the starter car does not suit
  // level 5), then the drive: up the first straight, past the first
  // checkpoint, the guide's target moving on with it.
  EXPECT_EQ(states, (std::set<std::string>{"countdown", "paused", "driving"}));
  EXPECT_EQ(targets, (std::set<std::string>{"GreenPointer1", "GreenPointer2"}));
  EXPECT_NEAR(lines.front()["z"].get<double>(), 5.0, 0.1) << "the start line";
  EXPECT_GT(lines.back()["z"].get<double>(), 75.0);
  EXPECT_GT(lines.back()["speed_kmh"].get<double>(), 20.0);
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
    RunResult r = RunCurbside(std::string("--headless --events --frames 240 ") + c.args);
    ASSERT_EQ(r.exitCode, 0) << c.args;
    const bool popup = r.out.find("\"car_recommendation\"") != std::string::npos;
    EXPECT_EQ(popup, c.popup) << c.args;
  }
}

}  // namespace
