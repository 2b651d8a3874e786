// What SDL tells the engine of the platform: the program's folder, the
// per-user folder (the same one the preference store has always used on a
// desktop), and opening addresses without a shell or a leftover process.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "platform/engine/DataRoot.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/storage/PrefStore.h"

namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one scope and restores it after.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class SdlPlatformTest : public ::testing::Test {
 protected:
  SdlPlatformTest() {
    std::string pattern = (fs::temp_directory_path() / "curbside-sdl-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    dir_ = pattern;
  }
  ~SdlPlatformTest() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path dir_;
};

TEST_F(SdlPlatformTest, TheBaseFolderIsTheProgramsOwnFolder) {
  const std::string base = cs::SdlPlatform::BaseFolder();
  ASSERT_FALSE(base.empty());
  EXPECT_EQ(base.back(), '/');
  EXPECT_EQ(fs::path(base).parent_path(), fs::path(cs::DataRoot::ExecutableFolder()));
}

// On this desktop SDL's folder is the XDG folder the store has always used,
// so the store stays where it was, whatever the environment says.
TEST_F(SdlPlatformTest, ThePreferenceFolderIsTodaysFolder) {
  const std::string data = (dir_ / "data").string();
  const std::string home = (dir_ / "home").string();
  fs::create_directories(home);
  struct Case {
    const char* what;
    const char* xdg;
    std::string expected;  // SDL's folder; "" for none
  };
  const Case cases[] = {
      {"XDG_DATA_HOME set", data.c_str(), data + "/pothole/"},
      {"XDG_DATA_HOME unset", nullptr, home + "/.local/share/pothole/"},
      {"XDG_DATA_HOME relative (ignored)", "relative/data", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv homeEnv("HOME", home.c_str());
    const std::string folder = cs::SdlPlatform::PrefFolder("pothole");
    EXPECT_EQ(folder, c.expected);
    if (!folder.empty()) {
      EXPECT_TRUE(fs::is_directory(folder)) << "SDL makes it";
    }
    const fs::path today = cs::PrefStore::DefaultPath("pothole");
    EXPECT_EQ(cs::PrefStore::ChoosePath(today, folder), today);
  }
  EXPECT_FALSE(fs::exists("relative")) << "nothing made under the working folder";
  EXPECT_EQ(cs::SdlPlatform::PrefFolder(""), "");
}

// SDL hands the address to xdg-open as one argument and collects the
// process it started, so a session of store links leaves nothing behind.
TEST_F(SdlPlatformTest, AnAddressOpensWithXdgOpenAndLeavesNoProcessBehind) {
  const fs::path opener = dir_ / "xdg-open";
  const fs::path seen = dir_ / "seen";
  std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$#:$1\" >> '" << seen.string() << "'\n";
  fs::permissions(opener, fs::perms::owner_all);
  const std::string path = dir_.string() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "");
  ScopedEnv pathEnv("PATH", path.c_str());

  const std::string url = "https://example.org/a?b=1&c=$(touch x);d";
  std::string error;
  ASSERT_TRUE(cs::SdlPlatform::OpenURL(url, &error)) << error;
  // The opener runs on its own; wait for its line (at most about 10 s).
  std::string line;
  for (int i = 0; i < 1000 && line.empty(); ++i) {
    std::ifstream in(seen);
    std::getline(in, line);
    if (line.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(line, "1:" + url);
  EXPECT_FALSE(fs::exists(dir_ / "x")) << "no shell read the address";
  int status = 0;
  errno = 0;
  EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1) << "no child left to collect";
  EXPECT_EQ(errno, ECHILD);
}

}  // namespace
