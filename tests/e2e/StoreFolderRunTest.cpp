// A player's existing store, at the folder the game has always used (the
// XDG data folder, or ~/.local/share without one), is the one a run without
// --prefs opens and pays into: the platform's folder rules find the same
// file, and no second store appears anywhere else.
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/storage/PrefStore.h"

namespace {

namespace fs = std::filesystem;

std::string RunGame(const std::string& env, const std::string& args, int& exitCode) {
  // --web-base: a closed loopback port, so nothing leaves the machine.
  FILE* p = popen(
      ("env " + env + " " + CURBSIDE_APP_PATH + " --web-base http://127.0.0.1:9 " + args + " 2>&1")
          .c_str(),
      "r");
  std::string out;
  if (!p) return out;
  std::array<char, 4096> buf{};
  while (std::fgets(buf.data(), buf.size(), p)) out += buf.data();
  const int status = pclose(p);
  exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

int CountStores(const fs::path& dir) {
  int n = 0;
  for (const auto& entry : fs::recursive_directory_iterator(dir))
    n += entry.path().filename() == "prefs.db";
  return n;
}

TEST(StoreFolderRunTest, AnExistingStoreAtTheUsualFolderIsOpenedAndPaidInto) {
  std::string pattern = (fs::temp_directory_path() / "curbside-folders-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  struct Case {
    const char* what;
    bool xdgSet;
    fs::path store;  // where the player's store already is
  };
  const Case cases[] = {
      {"XDG_DATA_HOME set", true, dir / "xdg" / "curbside" / "prefs.db"},
      {"no XDG_DATA_HOME", false, dir / "home" / ".local" / "share" / "curbside" / "prefs.db"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir / "xdg");
    fs::remove_all(dir / "home");
    fs::create_directories(c.store.parent_path());
    {
      auto store = cs::PrefStore::Open(c.store);
      store->SetInt("TotalCash", 1000);
      store->SetInt("CurrentLevel", 1);
    }
    const std::string env = "-u XDG_DATA_HOME HOME=" + (dir / "home").string() +
                            (c.xdgSet ? " XDG_DATA_HOME=" + (dir / "xdg").string() : "");
    int code = -1;
    const std::string out = RunGame(env, "--headless --events --level 1 --autoplay", code);
    EXPECT_EQ(code, 0) << out;
    EXPECT_NE(out.find("\"cash_credited\":500,\"wallet\":1500"), std::string::npos)
        << "the run started from the stored wallet: " << out;
    EXPECT_EQ(cs::PrefStore::Open(c.store)->GetInt("TotalCash", 0), 1500);
    EXPECT_EQ(CountStores(dir), 1) << "no second store";
  }
  fs::remove_all(dir);
}

}  // namespace
