// Every taxi mission the game ships, started from the command line as a
// script would (`--mission M --level L --autoplay`), on a store of its own:
// the built-in driver completes it with at least two stars in the default
// mission vehicle, and the store then holds the level's stars and the
// mode's opened levels as the level screen reads them.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/PrefKeys.h"
#include "platform/storage/PrefStore.h"

namespace curbside {
namespace {

struct MissionCase {
  int mode;
  int level;
};

std::string Name(const testing::TestParamInfo<MissionCase>& info) {
  return "Mode" + std::to_string(info.param.mode) + "Level" + std::to_string(info.param.level);
}

class MissionRunTest : public testing::TestWithParam<MissionCase> {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("curbside-mission-" + std::to_string(::getpid()) + "-" +
            std::to_string(GetParam().mode) + "-" + std::to_string(GetParam().level));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // The run's last line (its summary) and its exit code.
  nlohmann::json Run(const std::string& args, int& exitCode) {
    const std::string cmd = std::string(CURBSIDE_APP_PATH) +
                            " --web-base http://127.0.0.1:9 --headless --prefs " +
                            (dir_ / "prefs.db").string() + " " + args + " 2>/dev/null";
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return {};
    std::array<char, 4096> buf{};
    while (std::fgets(buf.data(), buf.size(), p)) out += buf.data();
    const int status = pclose(p);
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const auto end = out.find_last_not_of('\n');
    if (end == std::string::npos) return {};
    const auto start = out.rfind('\n', end);
    return nlohmann::json::parse(out.substr(start == std::string::npos ? 0 : start + 1), nullptr,
                                 false);
  }

  std::filesystem::path dir_;
};

TEST_P(MissionRunTest, TheBuiltInDriverCompletesItWithTwoStarsAndTheStoreKeepsThem) {
  const auto [mode, level] = GetParam();
  int exitCode = -1;
  const nlohmann::json summary =
      Run("--mission " + std::to_string(mode) + " --level " + std::to_string(level) + " --autoplay",
          exitCode);
  ASSERT_EQ(exitCode, 0);
  ASSERT_TRUE(summary.is_object());
  EXPECT_EQ(summary["outcome"], "complete");
  EXPECT_EQ(summary["mode"], "mission");
  EXPECT_EQ(summary["mission_mode"], mode);
  EXPECT_EQ(summary["level"], level);
  EXPECT_EQ(summary["contacts"], 0);
  EXPECT_GE(summary["stars"].get<int>(), 2);
  EXPECT_GT(summary["wallet"].get<int>(), 0) << "fares pay cash";
  EXPECT_EQ(summary["CurrentLevel"], 1) << "the level grid's progress is not the mission's";

  auto store = cs::PrefStore::Open(dir_ / "prefs.db");
  ASSERT_NE(store, nullptr);
  EXPECT_GE(store->GetInt(prefkeys::MissionModeStarsKey(mode, level), 0), 2);
  EXPECT_GE(store->GetInt(prefkeys::MissionModeKey(mode), 0), std::min(level + 1, 10));
  EXPECT_FALSE(store->HasKey(prefkeys::kSelectedLevel)) << "a mission stores no menu choice";
}

INSTANTIATE_TEST_SUITE_P(EveryMission, MissionRunTest, testing::ValuesIn([] {
                           std::vector<MissionCase> all;
                           for (int m = 1; m <= 3; ++m)
                             for (int l = 1; l <= 10; ++l) all.push_back({m, l});
                           return all;
                         }()),
                         Name);

}  // namespace
}  // namespace curbside
