// The store against a process killed while it writes: a child plays from the
// main menu (buys a car, then plays and completes a level) and is killed at
// one write, sync or truncation of the store's files after another, every
// point of the run in turn. After each kill the store must open intact,
// whatever the child reported as done (the purchase, the completion) must be
// in it, and the wallet must match what is in it: a price paid for a car the
// store has, a prize for a level it unlocked, never one without the other.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/GameIdentity.h"
#include "core/PrefRules.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/LogTail.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PrefStore.h"
#include "scenes/RunOptions.h"
#include "scenes/SceneRegistry.h"
#include "support/EngineFixture.h"

namespace curbside {
namespace {

namespace fs = std::filesystem;

// ---- Kill points: SQLite's file writes, counted; the N-th kills ----
// The unix file layer lets its system calls be replaced; every write and
// truncation of the store's files (database and log) goes through these.

long changes = 0;
long killAt = 0;  // 0: never

void ChangePoint() {
  if (++changes == killAt) raise(SIGKILL);
}

using WriteCall = ssize_t (*)(int, const void*, size_t);
using PwriteCall = ssize_t (*)(int, const void*, size_t, off_t);
using TruncateCall = int (*)(int, off_t);
WriteCall realWrite = nullptr;
PwriteCall realPwrite = nullptr;
PwriteCall realPwrite64 = nullptr;
TruncateCall realTruncate = nullptr;

ssize_t CountedWrite(int fd, const void* data, size_t size) {
  ChangePoint();
  return realWrite(fd, data, size);
}
ssize_t CountedPwrite(int fd, const void* data, size_t size, off_t at) {
  ChangePoint();
  return realPwrite(fd, data, size, at);
}
ssize_t CountedPwrite64(int fd, const void* data, size_t size, off_t at) {
  ChangePoint();
  return realPwrite64(fd, data, size, at);
}
int CountedTruncate(int fd, off_t size) {
  ChangePoint();
  return realTruncate(fd, size);
}

template <typename F>
void Replace(sqlite3_vfs* vfs, const char* name, F& real, F counted) {
  real = reinterpret_cast<F>(vfs->xGetSystemCall(vfs, name));
  if (real) vfs->xSetSystemCall(vfs, name, reinterpret_cast<sqlite3_syscall_ptr>(counted));
}

void InstallKillPoints() {
  sqlite3_vfs* vfs = sqlite3_vfs_find("unix");
  Replace(vfs, "write", realWrite, &CountedWrite);
  Replace(vfs, "pwrite", realPwrite, &CountedPwrite);
  Replace(vfs, "pwrite64", realPwrite64, &CountedPwrite64);
  Replace(vfs, "ftruncate", realTruncate, &CountedTruncate);
}

// ---- The child: the menu driver buys a car and plays one level ----

constexpr int kStartLevel = 2;  // level 2 suits a car that costs cash
constexpr int kStartCash = 5000;

[[noreturn]] void PlayChild(const fs::path& prefsPath, long killPoint, int report) {
  killAt = killPoint;
  InstallKillPoints();
  auto say = [report](const std::string& line) {
    const std::string text = line + "\n";
    if (write(report, text.data(), text.size()) < 0) _exit(20);
  };
  {
    cs::LogTail quiet;
    quiet.SetEcho(false);
    auto store = cs::PrefStore::Open(prefsPath);
    if (store->IsInMemory()) _exit(21);
    cs::Engine engine(cs::EngineConfig{.headless = true,
                                       .seed = 1,
                                       .identity = GameIdentity::Get(),
                                       .webBase = curbside::testing::kNoWebOrigin});
    engine.logTail().SetEcho(false);
    cs::PlayerPrefs& prefs = cs::PlayerPrefs::Of(engine);
    prefs.Install(store.get());
    PrefRules::Install(prefs);
    RunOptions::Of(engine).autoplay = RunOptions::Autoplay::Drive;
    RunOptions::Of(engine).quitWhenLevelEnds = true;
    cs::AudioSystem::Install(engine);
    cs::SimulatedAdNetwork::Settings ads;
    ads.fillRate = 0.0f;  // no ad waits in the way
    ads.autoPlay = true;
    cs::SimulatedAdNetwork::Install(engine, ads);
    SceneRegistry::RegisterAll(engine);
    auto number = [](const cs::GameEvent& e, const char* key) {
      const cs::EventValue* v = e.Get(key);
      const auto* n = v ? std::get_if<std::int64_t>(v) : nullptr;
      return n ? *n : -1;
    };
    bool done = false;
    // Reported only once the game has done it: after its writes returned.
    engine.events().SetSink([&](const cs::GameEvent& e) {
      if (e.type == "car_bought")
        say("car " + std::to_string(number(e, "car")) + " " + std::to_string(number(e, "cash")));
      if (e.type == "complete") {
        say("complete " + std::to_string(number(e, "level")) + " " +
            std::to_string(prefs.GetInt("TotalCash")));
        done = true;
      }
    });
    engine.sceneManager().LoadScene("MainMenu");
    for (int frame = 0; frame < 60 * 900 && !done && !engine.application().quitRequested(); ++frame)
      engine.Step(1.0 / 60.0);
    engine.Shutdown();
  }
  say("changes " + std::to_string(changes));
  _exit(0);
}

struct ChildRun {
  int status = 0;
  bool killed = false;
  std::vector<std::string> lines;
};

ChildRun RunChild(const fs::path& prefs, long killPoint) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    PlayChild(prefs, killPoint, fds[1]);
  }
  close(fds[1]);
  std::string text;
  char buffer[512];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<std::size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ChildRun run;
  run.status = status;
  run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) run.lines.push_back(line);
  return run;
}

class StoreDurabilityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log_.SetEcho(false);
    std::string pattern = (fs::temp_directory_path() / "curbside-durable-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // A fresh store of a player who has level 2 open and cash for a car.
  fs::path FreshStore(const std::string& name) {
    const fs::path path = dir_ / name / "prefs.db";
    auto store = cs::PrefStore::Open(path);
    store->SetInt("CurrentLevel", kStartLevel);
    store->SetInt("TotalCash", kStartCash);
    return path;
  }

  cs::LogTail log_;  // the store's lines, quietly
  fs::path dir_;
};

TEST_F(StoreDurabilityTest, KilledAtAnyWriteOfAPurchaseOrACompletionTheStoreKeepsWhatWasReported) {
  // The whole run once, unkilled: what it reports and how many changes it makes.
  const ChildRun full = RunChild(FreshStore("full"), 0);
  ASSERT_TRUE(WIFEXITED(full.status) && WEXITSTATUS(full.status) == 0) << full.status;
  ASSERT_GE(full.lines.size(), 3u) << ::testing::PrintToString(full.lines);
  ASSERT_EQ(full.lines[0].rfind("car ", 0), 0u) << full.lines[0];
  ASSERT_EQ(full.lines[1].rfind("complete 2 ", 0), 0u) << full.lines[1];
  long total = 0;
  ASSERT_EQ(std::sscanf(full.lines.back().c_str(), "changes %ld", &total), 1);
  ASSERT_GT(total, 10);
  int fullCar = -1, fullCashAfterPurchase = -1, fullCashAfterLevel = -1;
  ASSERT_EQ(std::sscanf(full.lines[0].c_str(), "car %d %d", &fullCar, &fullCashAfterPurchase), 2);
  ASSERT_EQ(std::sscanf(full.lines[1].c_str(), "complete 2 %d", &fullCashAfterLevel), 1);
  const int price = kStartCash - fullCashAfterPurchase;
  const int prize = fullCashAfterLevel - fullCashAfterPurchase;
  ASSERT_GT(price, 0);
  ASSERT_GT(prize, 0);
  std::printf("[ info ] %ld kill points in a purchase and a level completion\n", total);

  int killedRuns = 0;
  for (long point = 1; point <= total; ++point) {
    SCOPED_TRACE("killed at change " + std::to_string(point) + " of " + std::to_string(total));
    const fs::path path = FreshStore("kill-" + std::to_string(point));
    const ChildRun run = RunChild(path, point);
    killedRuns += run.killed ? 1 : 0;

    log_.Clear();
    auto store = cs::PrefStore::Open(path);
    ASSERT_FALSE(store->IsInMemory()) << "the store opens";
    EXPECT_FALSE(fs::exists(path.string() + ".corrupt-1")) << "and is intact";
    int car = -1, cashAfterPurchase = -1, level = -1, cashAfterLevel = -1;
    for (const std::string& line : run.lines) {
      std::sscanf(line.c_str(), "car %d %d", &car, &cashAfterPurchase);
      std::sscanf(line.c_str(), "complete %d %d", &level, &cashAfterLevel);
    }
    // The car and its price, the prize and the unlock: each pair is in the
    // store together or not at all, whether or not it was reported yet.
    const int cash = store->GetInt("TotalCash");
    const bool bought = store->GetString("Vehicle_" + std::to_string(fullCar)) == "Bought";
    const bool unlocked = store->GetInt("CurrentLevel") == kStartLevel + 1;
    EXPECT_EQ(cash, kStartCash - (bought ? price : 0) + (unlocked ? prize : 0))
        << "bought " << bought << ", unlocked " << unlocked;
    if (car >= 0) {
      EXPECT_TRUE(bought) << "a reported purchase is kept";
      if (level < 0) {
        EXPECT_EQ(cashAfterPurchase, kStartCash - price);
      }
    }
    if (level >= 0) {
      EXPECT_TRUE(unlocked) << "the unlock is kept";
      EXPECT_EQ(cash, cashAfterLevel) << "the prize is kept";
    }
  }
  EXPECT_EQ(killedRuns, total) << "every point of the run was reached";
}

}  // namespace
}  // namespace curbside
