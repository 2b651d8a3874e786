// The preference store against what other programs and the running system do
// to its file: a lock held by another program, another program's database, a
// file this user may not read, values of the wrong kind, and a file that
// turns bad (damaged, removed, replaced by a folder) while the game runs.
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/LogTail.h"
#include "platform/storage/PrefStore.h"

namespace cs {
namespace {

namespace fs = std::filesystem;

// Owns a scratch directory with a unique name and deletes it with its contents when destroyed.
// Copying is deleted because two owners would both remove the same directory.
class TempDir {
 public:
  TempDir() {
    // mkdtemp overwrites the six X characters in this buffer, so it needs a mutable string, which
    // afterwards holds the real directory name.
    std::string pattern = (fs::temp_directory_path() / "curbside-hazard-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    // The error_code overload reports a filesystem error instead of throwing it; an exception
    // leaving a destructor would end the whole test run.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return "<missing>";
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Overwrites the file in place (same inode), as a faulty tool would.
void WriteBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

int CountLogged(std::string_view level, std::string_view needle) {
  std::string prefix = "[";
  prefix.append(level);
  prefix.push_back(']');
  int n = 0;
  for (const auto& line : cs::LogTail::Listening()->lines())
    if (line.starts_with(prefix) && line.find(needle) != std::string::npos) ++n;
  return n;
}

// Another program's connection to a database file.
class OtherProgram {
 public:
  // sqlite3_open creates a file that does not exist, which is how a test can make a foreign
  // database from nothing.
  explicit OtherProgram(const fs::path& path) { sqlite3_open(path.c_str(), &db_); }
  ~OtherProgram() { sqlite3_close_v2(db_); }
  OtherProgram(const OtherProgram&) = delete;
  OtherProgram& operator=(const OtherProgram&) = delete;
  int Exec(const std::string& sql) {
    return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
  }
  // The int value stored under `key`, or -1.
  int ReadInt(const std::string& key) {
    // If the prepare fails, s stays null, the step does not give SQLITE_ROW and the result is -1;
    // finalizing a null statement does nothing.
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db_, "SELECT value FROM prefs WHERE key = ?1", -1, &s, nullptr);
    sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    const int value = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : -1;
    sqlite3_finalize(s);
    return value;
  }

 private:
  sqlite3* db_ = nullptr;
};

class PrefStoreHazardTest : public ::testing::Test {
 protected:
  // Hears what the store logs in each test, quietly.
  PrefStoreHazardTest() { log_.SetEcho(false); }
  cs::LogTail log_;
  fs::path StorePath() const { return dir_.path() / "prefs.db"; }
  fs::path MovedAside(int n) const {
    return StorePath().string() + ".corrupt-" + std::to_string(n);
  }

  TempDir dir_;
};

TEST_F(PrefStoreHazardTest, LockedFileKeepsWritesInMemoryAndWritesThemWhenTheLockGoes) {
  auto store = PrefStore::Open(StorePath());
  ASSERT_FALSE(store->IsInMemory());
  store->SetInt("TotalCash", 100);
  store->busyReportSeconds = 0.0;
  store->retrySeconds = 0.0;

  OtherProgram other(StorePath());
  ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);  // holds the write lock
  log_.Clear();
  // A level's completion: the wallet and the unlock, then the frames go on.
  store->SetInt("TotalCash", 900);
  store->SetInt("CurrentLevel", 3);
  for (int frame = 0; frame < 5; ++frame) store->Flush();

  EXPECT_EQ(store->GetInt("TotalCash"), 900) << "the game goes on with the values it has";
  EXPECT_EQ(store->GetInt("CurrentLevel", 1), 3);
  EXPECT_TRUE(store->HasUnwritten());
  EXPECT_FALSE(store->IsInMemory()) << "the file is still the store's";
  EXPECT_EQ(CountLogged("warning", "locked by another program"), 1) << "said once";
  EXPECT_EQ(CountLogged("error", "close the other program"), 1) << "and then plainly, once";
  EXPECT_EQ(other.ReadInt("TotalCash"), 100);

  ASSERT_EQ(other.Exec("COMMIT"), SQLITE_OK);  // the lock goes away
  store->Flush();
  EXPECT_FALSE(store->HasUnwritten());
  EXPECT_EQ(other.ReadInt("TotalCash"), 900);
  EXPECT_EQ(other.ReadInt("CurrentLevel"), 3);
  EXPECT_EQ(CountLogged("info", "free again"), 1);
}

TEST_F(PrefStoreHazardTest, AnotherProgramsDatabaseIsLeftUntouched) {
  const std::pair<const char*, const char*> cases[] = {
      {"a table of its own",
       "CREATE TABLE contacts (name TEXT, phone TEXT);"
       "INSERT INTO contacts VALUES ('Ann', '555');"},
      {"a prefs table of another shape", "CREATE TABLE prefs (name TEXT, setting BLOB);"},
  };
  for (const auto& [name, sql] : cases) {
    SCOPED_TRACE(name);
    const fs::path path = dir_.path() / name / "other.db";
    fs::create_directories(path.parent_path());
    {
      OtherProgram other(path);
      ASSERT_EQ(other.Exec(sql), SQLITE_OK);
    }
    const std::string before = ReadBytes(path);
    log_.Clear();

    auto store = PrefStore::Open(path);
    EXPECT_TRUE(store->IsInMemory());
    EXPECT_EQ(CountLogged("error", path.string()), 1);
    EXPECT_EQ(CountLogged("error", "another program's database"), 1);
    store->SetInt("TotalCash", 5);
    store.reset();
    EXPECT_EQ(ReadBytes(path), before) << "not a byte changed";
    EXPECT_FALSE(fs::exists(path.string() + ".corrupt-1"));
    EXPECT_FALSE(fs::exists(path.string() + "-wal"));
  }
}

TEST_F(PrefStoreHazardTest, FileThisUserMayNotReadIsNotMovedAside) {
  {
    auto store = PrefStore::Open(StorePath());
    store->SetInt("TotalCash", 700);
  }
  // When the test runs as root, these bits alone shut out the child, which is neither the owner
  // nor in the owner's group.
  fs::permissions(StorePath(), fs::perms::owner_read | fs::perms::owner_write);
  // Permissions do not bind root: as root, the store is opened by a child
  // that has become another user (nobody), to whom the file is closed.
  const bool root = geteuid() == 0;
  // Without root the child is still the file's owner, so the owner's bits have to go as well.
  if (!root) fs::permissions(StorePath(), fs::perms::none);
  // Renaming a file needs rights on its directory, not on the file. With the directory open to
  // everyone the child could move the file aside, so the check below shows that the store chose
  // not to.
  fs::permissions(dir_.path(), fs::perms::all);
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    // The group must change first, because after setuid the process no longer has the right to
    // change it. Each exit code marks the step that failed.
    if (root && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(10);
    auto store = PrefStore::Open(StorePath());
    if (!store->IsInMemory()) _exit(11);
    if (CountLogged("error", "fix its permissions") != 1) _exit(12);
    store->SetInt("TotalCash", 5);
    // _exit runs no destructors, so the child's copy of dir_ does not delete the directory that
    // the parent still uses.
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_FALSE(fs::exists(MovedAside(1))) << "the player's progress stays where it was";
  fs::permissions(StorePath(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(PrefStore::Open(StorePath())->GetInt("TotalCash"), 700);
}

TEST_F(PrefStoreHazardTest, ValueOfAnotherKindThanItsRowReadsAsTheDefault) {
  { PrefStore::Open(StorePath())->SetInt("Probe", 1); }
  {
    OtherProgram other(StorePath());
    ASSERT_EQ(other.Exec("INSERT OR REPLACE INTO prefs VALUES ('TextInInt', 0, 'lots');"
                         "INSERT OR REPLACE INTO prefs VALUES ('HugeInt', 0, 1099511627776);"
                         "INSERT OR REPLACE INTO prefs VALUES ('TextInFloat', 1, 'fast');"
                         "INSERT OR REPLACE INTO prefs VALUES ('IntInString', 2, 5);"
                         "INSERT OR REPLACE INTO prefs VALUES ('UnknownKind', 9, 5);"
                         "INSERT OR REPLACE INTO prefs VALUES ('GoodInt', 0, 42);"),
              SQLITE_OK);
  }
  log_.Clear();
  auto store = PrefStore::Open(StorePath());
  EXPECT_EQ(store->GetInt("TextInInt", 7), 7);
  EXPECT_EQ(store->GetInt("HugeInt", 7), 7);
  EXPECT_EQ(store->GetFloat("TextInFloat", 2.5f), 2.5f);
  EXPECT_EQ(store->GetString("IntInString", "tilt"), "tilt");
  EXPECT_EQ(store->GetInt("UnknownKind", 7), 7);
  EXPECT_EQ(store->GetInt("GoodInt", 7), 42);
  EXPECT_EQ(CountLogged("warning", "5 value(s)"), 1);
}

// Found by fuzzing: a key renamed in place (keys out of order, here a key
// stored twice) passes SQLite's quick check, and a write then goes to a row
// that reads back as another. Such a file is damaged: moved aside, and a
// fresh store starts.
TEST_F(PrefStoreHazardTest, FileWithAKeyStoredTwiceIsMovedAside) {
  {
    auto store = PrefStore::Open(StorePath());
    store->SetInt("TotalCash", 1800);
    store->SetString("TotalCasX", "Bought");
  }
  std::string bytes = ReadBytes(StorePath());
  const std::size_t at = bytes.find("TotalCasX");
  ASSERT_NE(at, std::string::npos);
  bytes[at + 8] = 'h';
  WriteBytes(StorePath(), bytes);
  log_.Clear();
  {
    auto store = PrefStore::Open(StorePath());
    EXPECT_FALSE(store->IsInMemory());
    EXPECT_EQ(CountLogged("warning", "moved it to"), 1);
    store->SetInt("TotalCash", 1234);
  }
  EXPECT_EQ(ReadBytes(MovedAside(1)), bytes);
  EXPECT_EQ(PrefStore::Open(StorePath())->GetInt("TotalCash"), 1234);
}

TEST_F(PrefStoreHazardTest, FileThatTurnsBadWhileRunningIsReplacedAndKeepsEveryValue) {
  struct Hazard {
    const char* name;
    std::function<void(const fs::path&)> apply;
    // Undoes what keeps a fresh file from being made; null when nothing does.
    std::function<void(const fs::path&)> clear;
    bool movedAside;
  };
  const Hazard hazards[] = {
      {"overwritten with junk in place",
       [](const fs::path& p) { WriteBytes(p, std::string(8192, '\x5a')); }, nullptr, true},
      {"removed",
       [](const fs::path& p) {
         fs::remove(p);
         fs::remove(p.string() + "-wal");
       },
       nullptr, false},
      {"replaced by a folder until the folder goes",
       [](const fs::path& p) {
         fs::remove(p);
         fs::create_directory(p);
       },
       [](const fs::path& p) { fs::remove(p); }, false},
  };
  for (const Hazard& hazard : hazards) {
    SCOPED_TRACE(hazard.name);
    const fs::path path = dir_.path() / hazard.name / "prefs.db";
    {
      auto store = PrefStore::Open(path);
      ASSERT_FALSE(store->IsInMemory());
      store->retrySeconds = 0.0;
      store->SetInt("TotalCash", 300);
      store->SetString("Vehicle_2", "Bought");
      store->SetFloat("Energy", 3.5f);
      log_.Clear();

      hazard.apply(path);
      store->SetInt("TotalCash", 500);  // the purchase after the fault
      EXPECT_EQ(CountLogged("error", "stopped working while the game ran"), 1);
      EXPECT_EQ(store->GetInt("TotalCash"), 500);
      EXPECT_EQ(store->GetString("Vehicle_2"), "Bought");
      if (hazard.clear) {
        EXPECT_TRUE(store->IsInMemory());
        EXPECT_TRUE(store->HasUnwritten());
        hazard.clear(path);
        store->Flush();
      }
      EXPECT_FALSE(store->IsInMemory()) << "writing to a fresh file";
      EXPECT_FALSE(store->HasUnwritten());
      store->SetInt("CurrentLevel", 4);
    }
    auto reopened = PrefStore::Open(path);
    EXPECT_FALSE(reopened->IsInMemory());
    EXPECT_EQ(reopened->GetInt("TotalCash"), 500);
    EXPECT_EQ(reopened->GetString("Vehicle_2"), "Bought");
    EXPECT_EQ(reopened->GetFloat("Energy"), 3.5f);
    EXPECT_EQ(reopened->GetInt("CurrentLevel"), 4);
    EXPECT_EQ(fs::exists(path.string() + ".corrupt-1"), hazard.movedAside);
    if (hazard.movedAside) {
      EXPECT_EQ(ReadBytes(path.string() + ".corrupt-1"), std::string(8192, '\x5a'));
    }
  }
}

}  // namespace
}  // namespace cs
