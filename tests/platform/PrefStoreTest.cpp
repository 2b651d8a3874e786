// The preference store: kinds, defaults, replacement, deletion, durability
// across a killed process, recovery from damaged files, and the facade.
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/LogTail.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PrefStore.h"
#include "platform/storage/PrefTransaction.h"

namespace cs {
namespace {

namespace fs = std::filesystem;

// A fresh directory under the system temp dir, removed with everything in it.
class TempDir {
 public:
  TempDir() {
    // mkdtemp makes the directory and writes its unique suffix over the six X's in place, so the
    // pattern must be a mutable string and is only a real path after the call.
    std::string pattern = (fs::temp_directory_path() / "curbside-prefs-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    // The error_code overload keeps the destructor from throwing. A tree that cannot be removed is
    // left behind without failing the test.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  // Each object deletes its directory when it dies, so a copy would remove the tree while the
  // other object still used it.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// The whole file, or "<missing>" when it cannot be read.
std::string ReadBytes(const fs::path& p) {
  std::error_code ec;
  // Asking for the size with an error_code turns a missing file into the marker text instead of an
  // exception, so a comparison in a test fails readably.
  const auto size = fs::file_size(p, ec);
  if (ec) return "<missing>";
  std::string bytes(size, '\0');
  std::ifstream in(p, std::ios::binary);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

// Replaces the whole content and creates the file if needed, but not its parent directory, which
// the caller must have made.
void WriteBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The same size and seed give the same bytes on each call, as the standard fixes the output of
// mt19937. A test can therefore build its expected content again instead of keeping a copy.
std::string Garbage(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xff);
  return bytes;
}

// Reads the lines of the LogTail that is listening now, so one must be alive. The level has to
// open the line as "[warning]" does, so a message that merely mentions a level does not count.
bool Logged(std::string_view level, std::string_view needle) {
  const std::string prefix = "[" + std::string(level) + "]";
  for (const auto& line : cs::LogTail::Listening()->lines())
    if (line.starts_with(prefix) && line.find(needle) != std::string::npos) return true;
  return false;
}

// The numeric values show up in failure messages: 0 for int, 1 for float, 2 for string.
enum class Kind { Int, Float, String };

// The stored values differ from the defaults that HoldsWritten and ReadsDefault pass (7 against
// -1, "seven" against "none"), so a stored value and a default cannot be mistaken for each other.
// 7.5 is exact in binary, which makes == a fair test.
void WriteAs(PrefStore& store, Kind kind, std::string_view key) {
  switch (kind) {
    case Kind::Int:
      store.SetInt(key, 7);
      break;
    case Kind::Float:
      store.SetFloat(key, 7.5f);
      break;
    case Kind::String:
      store.SetString(key, "seven");
      break;
  }
}

// True when `key` reads back as what WriteAs(kind) stored.
bool HoldsWritten(const PrefStore& store, Kind kind, std::string_view key) {
  switch (kind) {
    case Kind::Int:
      return store.GetInt(key, -1) == 7;
    case Kind::Float:
      return store.GetFloat(key, -1.0f) == 7.5f;
    case Kind::String:
      return store.GetString(key, "none") == "seven";
  }
  // Reached only for a value outside the enumerators, since each case above returns.
  return false;
}

// True when reading `key` as `kind` gives back the reader's default.
bool ReadsDefault(const PrefStore& store, Kind kind, std::string_view key) {
  // A missing key and a key holding another kind both count as true here. Callers that need to
  // tell them apart also check HasKey.
  switch (kind) {
    case Kind::Int:
      return store.GetInt(key, -1) == -1;
    case Kind::Float:
      return store.GetFloat(key, -1.0f) == -1.0f;
    case Kind::String:
      return store.GetString(key, "none") == "none";
  }
  return false;
}

// GoogleTest builds a new fixture for each test, so each one starts with an empty store of its own
// and no file on disk.
class PrefStoreTest : public ::testing::Test {
 protected:
  std::unique_ptr<PrefStore> store_ = PrefStore::OpenInMemory();
};

TEST_F(PrefStoreTest, MissingKeyReadsTheReadersDefault) {
  EXPECT_EQ(store_->GetInt("CurrentLevel", 1), 1);
  EXPECT_EQ(store_->GetInt("CurrentLevel"), 0);
  EXPECT_EQ(store_->GetFloat("Energy", 100.0f), 100.0f);
  EXPECT_EQ(store_->GetString("VehicleControl", "tilt"), "tilt");
  EXPECT_EQ(store_->GetString("VehicleControl"), "");
  // Reading with a default must not create the key as a side effect.
  EXPECT_FALSE(store_->HasKey("CurrentLevel"));
}

TEST_F(PrefStoreTest, IntsRoundTripAcrossTheWhole32BitRange) {
  // The default of 99 is not among the values, so a write that got lost cannot pass as a round
  // trip.
  for (int value : {0, 1, -1, 1250, INT_MAX, INT_MIN}) {
    store_->SetInt("TotalCash", value);
    EXPECT_EQ(store_->GetInt("TotalCash", 99), value);
  }
}

TEST_F(PrefStoreTest, FloatsRoundTripBitForBit) {
  // These values break under lossy storage: a text form could round 0.1f, the smallest denormal
  // could be flushed to zero, and the sign of -0.0f is easily dropped.
  const float values[] = {0.0f,
                          -0.0f,
                          0.1f,
                          -1234.5678f,
                          std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::lowest(),
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity()};
  for (float value : values) {
    store_->SetFloat("RewardTimer", value);
    // The bits are compared because == calls 0.0f and -0.0f equal, though their patterns are
    // 0x00000000 and 0x80000000.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(store_->GetFloat("RewardTimer", 99.0f)),
              std::bit_cast<std::uint32_t>(value))
        << value;
  }
  // NaN is unequal even to itself, so it is tested apart from the list, and only for still being
  // NaN; its payload bits are not checked.
  store_->SetFloat("RewardTimer", std::numeric_limits<float>::quiet_NaN());
  EXPECT_TRUE(std::isnan(store_->GetFloat("RewardTimer", 99.0f)));
}

TEST_F(PrefStoreTest, StringsRoundTripByteForByte) {
  // The nul case needs its explicit length: 3 + 1 + 6 = 10 bytes. Built from the bare literal it
  // would end at "nul" and test nothing. The SQL text must come back as plain data.
  const std::string values[] = {
      "",
      "Bought",
      "Ünïcødé 🚗 車",
      std::string("nul\0inside", 10),
      "'); DROP TABLE prefs; --",
      std::string(64 * 1024, 'x'),
  };
  for (const std::string& value : values) {
    store_->SetString("LoginDayTime", value);
    // The default differs from each stored value, so a stored empty string is told apart from a
    // missing key.
    EXPECT_EQ(store_->GetString("LoginDayTime", "none"), value);
  }
}

TEST_F(PrefStoreTest, WriteOfAnotherKindReplacesTheValue) {
  // All nine ordered pairs are run, same kind included. After an int and then a float, GetFloat
  // gives 7.5, while GetInt gives -1 and GetString gives "none": the old value is gone and the new
  // one is not converted.
  const Kind kinds[] = {Kind::Int, Kind::Float, Kind::String};
  for (Kind first : kinds) {
    for (Kind second : kinds) {
      SCOPED_TRACE(testing::Message()
                   << "first " << static_cast<int>(first) << ", then " << static_cast<int>(second));
      // Clears what the previous pair left, so a failed first write cannot hide behind an old
      // entry.
      store_->DeleteAll();
      WriteAs(*store_, first, "Vehicle_2");
      WriteAs(*store_, second, "Vehicle_2");
      EXPECT_TRUE(store_->HasKey("Vehicle_2"));
      for (Kind reader : kinds) {
        if (reader == second)
          EXPECT_TRUE(HoldsWritten(*store_, reader, "Vehicle_2"));
        else
          EXPECT_TRUE(ReadsDefault(*store_, reader, "Vehicle_2")) << static_cast<int>(reader);
      }
    }
  }
}

TEST_F(PrefStoreTest, DistinctKeysNeverShareAValue) {
  // Case, spacing, quotes and bytes all count: each key is its own entry.
  const std::vector<std::string> keys = {
      "Mode", "mode",
      "MODE", " Mode",
      "",     "Vehicle_'; DELETE FROM prefs; --",
      "車",   std::string("Mo\0de", 5),
  };
  // All keys are written before any is read. If "Mode" (0) and "mode" (1) shared an entry, the
  // later write would win and reading "Mode" would give 1. The five-byte key would likewise be cut
  // to "Mo" if its nul ended it.
  for (std::size_t i = 0; i < keys.size(); ++i) store_->SetInt(keys[i], static_cast<int>(i));
  for (std::size_t i = 0; i < keys.size(); ++i) {
    EXPECT_TRUE(store_->HasKey(keys[i])) << i;
    EXPECT_EQ(store_->GetInt(keys[i], -1), static_cast<int>(i)) << i;
  }
}

TEST_F(PrefStoreTest, DeleteKeyRemovesOneKeyAndDeleteAllRemovesEvery) {
  store_->SetInt("TotalCash", 10);
  store_->SetFloat("Energy", 3.0f);
  store_->SetString("F1Bought", "true");

  store_->DeleteKey("Energy");
  // Deleting a key that does not exist must do nothing and leave the other entries alone.
  store_->DeleteKey("NeverWritten");
  EXPECT_FALSE(store_->HasKey("Energy"));
  EXPECT_EQ(store_->GetFloat("Energy", 8.0f), 8.0f);
  EXPECT_TRUE(store_->HasKey("TotalCash"));
  EXPECT_TRUE(store_->HasKey("F1Bought"));

  store_->DeleteAll();
  EXPECT_FALSE(store_->HasKey("TotalCash"));
  EXPECT_FALSE(store_->HasKey("F1Bought"));
  EXPECT_EQ(store_->GetString("F1Bought", "false"), "false");

  // DeleteAll empties the store but leaves it open for new writes.
  store_->SetInt("TotalCash", 5);
  EXPECT_EQ(store_->GetInt("TotalCash"), 5);
}

// Gives each test a log listener and a private directory. Stores opened in a test body are locals,
// so they close before the fixture removes the directory under them.
class PrefStoreFileTest : public ::testing::Test {
 protected:
  // Hears what the store logs in each test, quietly.
  PrefStoreFileTest() { log_.SetEcho(false); }
  cs::LogTail log_;
  fs::path StorePath() const { return dir_.path() / "prefs.db"; }
  // Appends to the file name with += rather than adding a path component, so prefs.db with n = 1
  // gives prefs.db.corrupt-1 in the same directory.
  static fs::path MovedAside(const fs::path& store, int n) {
    fs::path p = store;
    p += ".corrupt-" + std::to_string(n);
    return p;
  }

  TempDir dir_;
};

TEST_F(PrefStoreFileTest, ReopenedStoreKeepsEveryKindAndCreatesItsDirectories) {
  // Neither "data" nor "curbside" exists yet; Open has to create both levels.
  const fs::path path = dir_.path() / "data" / "curbside" / "prefs.db";
  {
    auto store = PrefStore::Open(path);
    ASSERT_FALSE(store->IsInMemory());
    EXPECT_EQ(store->path(), path);
    store->SetInt("TotalCash", 1250);
    store->SetFloat("Energy", 42.25f);
    store->SetString("VehicleControl", "buttons");
    // Written and then deleted, to show that a deletion lasts across a reopen as well as a write
    // does.
    store->SetInt("Deleted", 1);
    store->DeleteKey("Deleted");
  }
  // The first store was closed at the end of its block, so these values can only come from the
  // file.
  auto store = PrefStore::Open(path);
  EXPECT_FALSE(store->IsInMemory());
  EXPECT_EQ(store->GetInt("TotalCash"), 1250);
  EXPECT_EQ(store->GetFloat("Energy"), 42.25f);
  EXPECT_EQ(store->GetString("VehicleControl"), "buttons");
  EXPECT_FALSE(store->HasKey("Deleted"));
}

TEST_F(PrefStoreFileTest, WriteSurvivesAProcessKilledRightAfterIt) {
  const fs::path path = StorePath();
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    // No gtest assertions here: the child reports only through its exit.
    auto store = PrefStore::Open(path);
    // The child leaves through _exit, which runs no destructors, so it does not delete the
    // directory the parent still needs. Code 2 means no file store could be opened, and 3 that the
    // kill did not take effect.
    if (store->IsInMemory()) _exit(2);
    store->SetInt("TotalCash", 1250);
    store->SetFloat("RewardTimer", 12.5f);
    store->SetString("VehicleControl", "buttons");
    // SIGKILL cannot be caught, so the store's destructor never runs and the database is not
    // closed in order.
    raise(SIGKILL);
    _exit(3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), SIGKILL);
  // The writes never reached the main file: the killed process had no chance
  // to checkpoint, so reading them back proves the log was synced.
  EXPECT_TRUE(fs::exists(path.string() + "-wal"));

  // Opened only after waitpid has returned, so the child is gone; SQLite then recovers the writes
  // from the log left beside the file.
  auto store = PrefStore::Open(path);
  EXPECT_FALSE(store->IsInMemory());
  EXPECT_EQ(store->GetInt("TotalCash"), 1250);
  EXPECT_EQ(store->GetFloat("RewardTimer"), 12.5f);
  EXPECT_EQ(store->GetString("VehicleControl"), "buttons");
}

TEST_F(PrefStoreFileTest, ATransactionReachesTheFileWholeOrNotAtAll) {
  const fs::path path = StorePath();
  {
    // The block closes this store before the fork, as an SQLite connection must not be carried
    // into a child process.
    auto store = PrefStore::Open(path);
    store->SetInt("TotalCash", 100);
  }
  // Killed inside the transaction: nothing of it is kept. Killed at its first
  // reported write: everything is.
  for (const bool endFirst : {false, true}) {
    SCOPED_TRACE(endFirst ? "killed after the end" : "killed before the end");
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      auto store = PrefStore::Open(path);
      if (store->IsInMemory()) _exit(2);
      // Counts the store's write reports. It must still be 0 inside the transaction, which shows
      // that nothing is reported until the outer end.
      int reported = 0;
      store->afterWrite = [&](std::string_view) {
        ++reported;
        raise(SIGKILL);
      };
      {
        PrefTransaction together(*store);
        // Gives 100 - 60 = 40 in both rounds: the first round is killed before its end, so the
        // file still holds 100 when the second starts.
        store->SetInt("TotalCash", store->GetInt("TotalCash") - 60);
        {
          PrefTransaction inner(*store);  // nested: only the outer end writes
          store->SetString("Vehicle_3", "Bought");
        }
        // Reads inside the transaction already see the pending 40, and the end of the inner one
        // has reported nothing. Otherwise the child exits with 4, which the parent prints.
        if (reported != 0 || store->GetInt("TotalCash") != 40) _exit(4);
        if (!endFirst) raise(SIGKILL);
        // Closing the scope after this write ends the outer transaction. The first report then
        // kills the child, and by that moment all three values must be in the file, including
        // those not yet reported.
        store->SetInt("SelectedVehicle_", 3);
      }
      // Reached only if the end of the transaction reported no write, so nothing killed the child.
      _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    auto store = PrefStore::Open(path);
    if (endFirst) {
      EXPECT_EQ(store->GetInt("TotalCash"), 40);
      EXPECT_EQ(store->GetString("Vehicle_3"), "Bought");
      EXPECT_EQ(store->GetInt("SelectedVehicle_"), 3);
    } else {
      EXPECT_EQ(store->GetInt("TotalCash"), 100);
      EXPECT_FALSE(store->HasKey("Vehicle_3"));
      EXPECT_FALSE(store->HasKey("SelectedVehicle_"));
    }
  }
}

TEST_F(PrefStoreFileTest, AnEndWithoutABeginIsIgnored) {
  auto store = PrefStore::Open(StorePath());
  // If this stray end upset the nesting, the store might take itself to be inside a transaction
  // and hold back the next write, which HasUnwritten would show.
  store->EndTransaction();
  EXPECT_FALSE(store->InTransaction());
  store->SetInt("TotalCash", 7);
  EXPECT_FALSE(store->HasUnwritten()) << "writes still go straight to the file";
}

TEST_F(PrefStoreFileTest, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
  struct Damage {
    // Also names the case's directory, so each case has its own files and its moved copy gets
    // number 1.
    const char* name;
    std::function<void(const fs::path&)> apply;
  };
  const Damage cases[] = {
      {"random bytes", [](const fs::path& p) { WriteBytes(p, Garbage(8192, 1)); }},
      {"database header, then random bytes",
       [](const fs::path& p) {
         // The length of 16 keeps the nul that belongs to SQLite's header string (15 characters
         // and the nul). The file passes for a database at first sight, and the damage lies behind
         // the header.
         WriteBytes(p, std::string("SQLite format 3\0", 16) + Garbage(8192 - 16, 2));
       }},
      {"a real store with a page overwritten",
       [](const fs::path& p) {
         {
           // Closing this store before the bytes are read lets SQLite move its log into the main
           // file. The 200 values of 100 characters fill about 20,000 bytes, enough for several
           // pages.
           auto store = PrefStore::Open(p);
           for (int i = 0; i < 200; ++i)
             store->SetString("Vehicle_" + std::to_string(i), std::string(100, 'v'));
         }
         std::string bytes = ReadBytes(p);
         // Makes sure that the block replaced below, bytes 4096 to 8191, lies inside the file with
         // more data after it. On failure ASSERT returns from this lambda only, not from the test.
         ASSERT_GT(bytes.size(), 3u * 4096u);
         const std::string junk = Garbage(4096, 3);
         // The first 4096 bytes, with the database header, stay intact and the file keeps its
         // size, so neither gives the damage away.
         bytes.replace(4096, 4096, junk);
         WriteBytes(p, bytes);
       }},
  };
  for (const Damage& damage : cases) {
    SCOPED_TRACE(damage.name);
    const fs::path path = dir_.path() / damage.name / "prefs.db";
    fs::create_directories(path.parent_path());
    damage.apply(path);
    const std::string damagedBytes = ReadBytes(path);
    // Drops the lines of earlier cases and of building this one, so the warning checked below
    // comes from this Open.
    log_.Clear();

    {
      auto store = PrefStore::Open(path);
      EXPECT_FALSE(store->IsInMemory());
      EXPECT_TRUE(Logged("warning", path.string()));
      EXPECT_FALSE(store->HasKey("Vehicle_0"));
      store->SetInt("TotalCash", 300);
    }
    EXPECT_EQ(ReadBytes(MovedAside(path, 1)), damagedBytes);

    // The fresh file is a lasting store of its own, not a one-run stand-in.
    auto reopened = PrefStore::Open(path);
    EXPECT_FALSE(reopened->IsInMemory());
    EXPECT_EQ(reopened->GetInt("TotalCash"), 300);
    // Reopening the healthy fresh file must not move anything aside again.
    EXPECT_FALSE(fs::exists(MovedAside(path, 2)));
  }
}

TEST_F(PrefStoreFileTest, MovingAsideNeverOverwritesAnEarlierMovedFile) {
  const fs::path path = StorePath();
  // Occupies number 1, so the damaged store has to go to the next free number, 2.
  WriteBytes(MovedAside(path, 1), "first damaged store");
  WriteBytes(path, Garbage(4096, 4));

  auto store = PrefStore::Open(path);
  EXPECT_FALSE(store->IsInMemory());
  EXPECT_EQ(ReadBytes(MovedAside(path, 1)), "first damaged store");
  EXPECT_EQ(ReadBytes(MovedAside(path, 2)), Garbage(4096, 4));
}

TEST_F(PrefStoreFileTest, EmptyFileIsTakenAsANewStore) {
  const fs::path path = StorePath();
  // A file of zero bytes is a valid empty database to SQLite, so it must not be treated as damage.
  WriteBytes(path, "");
  auto store = PrefStore::Open(path);
  EXPECT_FALSE(store->IsInMemory());
  store->SetInt("CurrentLevel", 2);
  EXPECT_EQ(store->GetInt("CurrentLevel"), 2);
  EXPECT_FALSE(fs::exists(MovedAside(path, 1)));
}

TEST_F(PrefStoreFileTest, UnusableLocationFallsBackToAnInMemoryStore) {
  struct Location {
    const char* name;
    fs::path path;
  };
  std::vector<Location> cases = {
      {"the path is a directory", dir_.path() / "is-a-dir"},
      {"a parent is a regular file", dir_.path() / "plain-file" / "prefs.db"},
      {"no path at all", fs::path()},
  };
  fs::create_directory(dir_.path() / "is-a-dir");
  WriteBytes(dir_.path() / "plain-file", "not a directory");
  // Permissions do not bind root, so this case only runs for other users.
  if (geteuid() != 0) {
    fs::create_directory(dir_.path() / "read-only");
    // Without write permission the directory can be listed and entered, but no file can be created
    // in it.
    fs::permissions(dir_.path() / "read-only", fs::perms::owner_read | fs::perms::owner_exec);
    cases.push_back({"a read-only directory", dir_.path() / "read-only" / "prefs.db"});
  }

  for (const Location& location : cases) {
    SCOPED_TRACE(location.name);
    log_.Clear();
    auto store = PrefStore::Open(location.path);
    // Open must hand back a store even on failure, so callers can use the result without a null
    // check.
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->IsInMemory());
    EXPECT_TRUE(Logged("error", location.path.string()));
    EXPECT_EQ(store->GetInt("CurrentLevel", 1), 1);
    // The fallback store still keeps values for as long as it lives; they just do not reach a
    // file.
    store->SetInt("CurrentLevel", 4);
    EXPECT_EQ(store->GetInt("CurrentLevel", 1), 4);
  }
  // What stood in the way is left as it was: neither the directory nor the plain file is moved
  // aside or overwritten.
  EXPECT_TRUE(fs::is_directory(dir_.path() / "is-a-dir"));
  EXPECT_EQ(ReadBytes(dir_.path() / "plain-file"), "not a directory");
  fs::permissions(dir_.path(), fs::perms::owner_all, fs::perm_options::add);
  std::error_code ec;
  // Gives the owner full rights back before TempDir removes the tree. The error_code is needed
  // because this directory does not exist when the test runs as root.
  fs::permissions(dir_.path() / "read-only", fs::perms::owner_all, fs::perm_options::add, ec);
}

TEST(PrefStoreDefaultPath, PrefersXdgDataHomeThenHomeUnderTheProgramsFolder) {
  // The folder and both variables are passed as plain arguments, so the table can try combinations
  // without touching the process environment. A relative XDG path is passed over in favour of the
  // home directory, and with neither the result is a relative path.
  struct Case {
    const char* folder;
    const char* xdg;
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"curbside", "/data", "/home/ann", "/data/curbside/prefs.db"},
      {"curbside", "", "/home/ann", "/home/ann/.local/share/curbside/prefs.db"},
      {"curbside", "relative/data", "/home/ann", "/home/ann/.local/share/curbside/prefs.db"},
      {"curbside", "/data", "", "/data/curbside/prefs.db"},
      {"curbside", "", "", "curbside/prefs.db"},
      {"other", "/data", "/home/ann", "/data/other/prefs.db"},
      {"other", "", "/home/ann", "/home/ann/.local/share/other/prefs.db"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PrefStore::DefaultPathFor(c.folder, c.xdg, c.home), fs::path(c.expected))
        << "folder '" << c.folder << "' XDG_DATA_HOME='" << c.xdg << "' HOME='" << c.home << "'";
}

// The store stays where it is: the platform's folder is taken only where
// it is that same folder, or where no store lives at today's path yet.
TEST(PrefStoreChoosePath, AnExistingStoreAtTodaysPathIsAlwaysUsed) {
  TempDir dir;
  const fs::path today = dir.path() / "xdg" / "curbside" / "prefs.db";
  // The platform folder comes with a trailing slash. ChoosePath must still recognise it as equal
  // to the parent of today's path, which has none.
  const std::string elsewhere = (dir.path() / "app-storage").string() + "/";
  struct Case {
    const char* what;
    std::string platform;
    fs::path expected;
  };
  // These cases must run before the store below is created. Once a file exists at today's path,
  // the last of them would give that path instead.
  const Case fresh[] = {
      {"no platform folder", "", today},
      {"the same folder", (dir.path() / "xdg" / "curbside").string() + "/", today},
      {"a relative folder", "relative/curbside/", today},
      {"another folder, no store yet", elsewhere, fs::path(elsewhere) / "prefs.db"},
  };
  for (const Case& c : fresh)
    EXPECT_EQ(PrefStore::ChoosePath(today, c.platform), c.expected) << c.what;

  {
    fs::create_directories(today.parent_path());
    auto store = PrefStore::Open(today);
    store->SetInt("TotalCash", 1234);
  }
  // The same arguments as the last case above, but now a store exists at today's path, so the
  // answer changes from the other folder to this one.
  const fs::path chosen = PrefStore::ChoosePath(today, elsewhere);
  EXPECT_EQ(chosen, today) << "a store at today's path is found again";
  EXPECT_EQ(PrefStore::Open(chosen)->GetInt("TotalCash", 0), 1234);
}

// Sets an environment variable for one scope and restores it after.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied into a string, as the pointer from getenv may stop being valid once
    // the variable is changed. A null value unsets the variable for the scope.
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
  // Only the pointer is kept, so the name must outlive the object; the callers pass literals.
  const char* name_;
  // Empty when the variable was not set at all, which the destructor restores by unsetting it
  // rather than by setting it to an empty string.
  std::optional<std::string> old_;
};

TEST(PrefStoreDefaultPath, ReadsTheEnvironment) {
  {
    ScopedEnv xdg("XDG_DATA_HOME", "/xdg");
    EXPECT_EQ(PrefStore::DefaultPath("curbside"), fs::path("/xdg/curbside/prefs.db"));
  }
  {
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    ScopedEnv home("HOME", "/home/ann");
    EXPECT_EQ(PrefStore::DefaultPath("curbside"),
              fs::path("/home/ann/.local/share/curbside/prefs.db"));
  }
  {
    // With neither set, the home directory comes from the password database.
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    ScopedEnv home("HOME", nullptr);
    // The home directory depends on the user running the test, so only the last two parts of the
    // path are checked.
    const fs::path path = PrefStore::DefaultPath("curbside");
    EXPECT_EQ(path.filename(), "prefs.db");
    EXPECT_EQ(path.parent_path().filename(), "curbside");
  }
}

class PlayerPrefsTest : public ::testing::Test {
 protected:
  PlayerPrefsTest() { log_.SetEcho(false); }
  PlayerPrefs& prefs() { return prefs_; }

  cs::LogTail log_;
  PlayerPrefs prefs_;
};

TEST_F(PlayerPrefsTest, CallsGoToTheInstalledStore) {
  auto first = PrefStore::OpenInMemory();
  auto second = PrefStore::OpenInMemory();

  // Install takes a raw pointer; the test keeps ownership and must keep the store alive while the
  // facade uses it.
  prefs().Install(first.get());
  EXPECT_EQ(prefs().Installed(), first.get());
  prefs().SetInt("TotalCash", 40);
  prefs().SetFloat("Energy", 2.5f);
  prefs().SetString("F1Bought", "true");
  EXPECT_EQ(first->GetInt("TotalCash"), 40);
  EXPECT_EQ(first->GetFloat("Energy"), 2.5f);
  EXPECT_EQ(first->GetString("F1Bought"), "true");
  // Written behind the facade's back: the read below must see it, so the facade may not answer
  // from values of its own.
  first->SetInt("Mode", 2);
  EXPECT_EQ(prefs().GetInt("Mode", 1), 2);
  EXPECT_TRUE(prefs().HasKey("Mode"));

  prefs().Install(second.get());
  EXPECT_EQ(prefs().GetInt("TotalCash", -1), -1);
  prefs().SetInt("TotalCash", 7);
  prefs().DeleteKey("TotalCash");
  EXPECT_FALSE(second->HasKey("TotalCash"));
  second->SetString("ConsentReceived", "true");
  prefs().DeleteAll();
  EXPECT_FALSE(second->HasKey("ConsentReceived"));
  EXPECT_EQ(first->GetInt("TotalCash"), 40);  // the earlier store is untouched
}

TEST_F(PlayerPrefsTest, WithoutAStoreReadsDefaultsAndLogsOnlyOnce) {
  prefs().Install(nullptr);
  EXPECT_EQ(prefs().Installed(), nullptr);
  // The first use without a store may log. Clear then drops that line, so the final check covers
  // only the later calls, which must stay silent.
  EXPECT_EQ(prefs().GetInt("PlayerPrefsTest.Unwritten", 3), 3);
  log_.Clear();

  EXPECT_EQ(prefs().GetString("PlayerPrefsTest.Unwritten", "tilt"), "tilt");
  prefs().SetFloat("PlayerPrefsTest.Energy", 1.5f);
  // Values set without a store are still kept in memory and can be read back.
  EXPECT_EQ(prefs().GetFloat("PlayerPrefsTest.Energy"), 1.5f);
  EXPECT_TRUE(prefs().Current().IsInMemory());
  EXPECT_TRUE(log_.lines().empty());
}

TEST(PlayerPrefsOwnerTest, TwoEnginesKeepTheirOwnStoresAndRepairRules) {
  Engine first;
  Engine second;
  first.logTail().SetEcho(false);
  second.logTail().SetEcho(false);
  // Both engines share one store, so a difference in what they read can only come from their own
  // facades.
  auto store = PrefStore::OpenInMemory();
  store->SetInt("SelectedLevel", 40);
  PlayerPrefs::Of(first).Install(store.get());
  PlayerPrefs::Of(second).Install(store.get());
  PlayerPrefs::Of(first).RepairIntRange("SelectedLevel", 1, 11);

  EXPECT_EQ(&PlayerPrefs::Of(first), &PlayerPrefs::Of(first)) << "one facade per engine";
  EXPECT_NE(&PlayerPrefs::Of(first), &PlayerPrefs::Of(second));
  // The second engine has to read first. The first engine's read turns 40 into 11, the top of its
  // range 1 to 11, and writes that back, after which both would see 11.
  EXPECT_EQ(PlayerPrefs::Of(second).GetInt("SelectedLevel", 1), 40) << "no rule in the second";
  EXPECT_EQ(PlayerPrefs::Of(first).GetInt("SelectedLevel", 1), 11) << "repaired by the first";
  EXPECT_EQ(store->GetInt("SelectedLevel"), 11);

  // Without a store each engine keeps its own values in memory.
  PlayerPrefs::Of(first).Install(nullptr);
  // Also lets go of the shared store, which is destroyed before the engines because locals die in
  // reverse order.
  PlayerPrefs::Of(second).Install(nullptr);
  PlayerPrefs::Of(first).SetInt("TotalCash", 5);
  EXPECT_EQ(PlayerPrefs::Of(second).GetInt("TotalCash", -1), -1);
}

}  // namespace
}  // namespace cs
