// A store file locked by another program (another copy of the game, a
// backup tool) while the game runs: the run goes on with its values in
// memory, reaches gameplay and pays what it reports; the log says what
// could not be written.
#include <sqlite3.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/storage/PrefStore.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

std::string RunGame(const std::string& args, int& exitCode) {
  // --web-base: a closed loopback port, so nothing leaves the machine.
  FILE* p = popen(
      (std::string(CURBSIDE_APP_PATH) + " --web-base http://127.0.0.1:9 " + args + " 2>&1").c_str(),
      "r");
  std::string out;
  if (!p) return out;
  std::array<char, 4096> buf{};
  while (std::fgets(buf.data(), buf.size(), p)) out += buf.data();
  const int status = pclose(p);
  exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

TEST(LockedStoreRunTest, NewPlayerReachesGameplayAndALevelPaysWhileTheFileIsLocked) {
  const curbside::testing::TempFolder dir("curbside-locked-run");
  const fs::path prefs = dir / "prefs.db";
  { cs::PrefStore::Open(prefs)->SetInt("Probe", 1); }
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(prefs.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  int code = -1;
  // A new player: the menus, the steering chooser, then play.
  std::string out =
      RunGame("--headless --autoplay --events --seconds 120 --prefs " + prefs.string(), code);
  EXPECT_EQ(code, 0) << out;
  EXPECT_NE(out.find("\"scene\":\"GamePlay\""), std::string::npos) << "gameplay is reached";
  EXPECT_NE(out.find("locked by another program"), std::string::npos);

  out = RunGame("--headless --level 1 --autoplay --prefs " + prefs.string(), code);
  EXPECT_EQ(code, 0) << out;
  EXPECT_NE(out.find("\"outcome\":\"complete\""), std::string::npos) << out;
  EXPECT_NE(out.find("\"cash_credited\":500,\"wallet\":500"), std::string::npos)
      << "the wallet holds what was credited: " << out;
  EXPECT_NE(out.find("could not be written"), std::string::npos) << "the loss is logged";

  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
}

}  // namespace
