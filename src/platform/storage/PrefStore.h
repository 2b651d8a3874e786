#pragma once
// The persistent preference store: a map from case-sensitive string keys to
// one value each, of one of three kinds (32-bit int, 32-bit float, string).
// Writing a key with another kind replaces its value; reading a key that
// holds another kind returns the reader's default, as does a missing key.
//
// Every value is held in memory and written through to a SQLite file (WAL
// mode, full syncing), so a write is on disk when the setter returns and a
// process killed right after keeps it. A write never waits: when another
// program holds the file's lock, the values stay in memory, the log says so
// once, and they are written at the next write or Flush() after the lock has
// gone (and once more, waiting briefly, when the store closes).
//
// The factories never fail: a corrupt file is moved aside and a fresh store
// is started; a file that is another program's database, or one this user
// may not read or write, is left untouched and the store lives in memory for
// the run. The same recovery runs when the file turns bad while the game
// runs (damaged, removed, replaced, unwritable): the bad file is moved aside,
// the values in memory are kept and written to a fresh file. A stored value of
// another kind than its row says (text in an int row) reads as absent. Errors
// go to the engine log; no operation throws.
//
// Main thread only (no locking). The sqlite handles are declared, not
// included, so game code that sees this header never sees sqlite3.h.
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace cs {

static_assert(sizeof(int) == 4, "preference ints are 32-bit");
static_assert(sizeof(float) == 4, "preference floats are 32-bit");

class PrefStore {
 public:
  // Opens (or creates) the store file at `path`, creating its parent
  // directories, and reads every value. A file that is corrupt or not a
  // database is renamed to "<path>.corrupt-<n>" (the first n not yet taken;
  // its WAL file goes along as "<path>.corrupt-<n>-wal") with a warning, and a
  // fresh file is started. When no file can be used (the path is a directory,
  // the file is another program's database, is not readable or writable by
  // this user, or is locked so that it cannot even be read) an error is
  // logged and an in-memory store is returned instead. Never returns null.
  static std::unique_ptr<PrefStore> Open(const std::filesystem::path& path);
  // A private store that lives as long as the object; for tests and fallbacks.
  static std::unique_ptr<PrefStore> OpenInMemory();

  // Where the program of folder name `folderName` (AppIdentity::folderName)
  // keeps its preferences: $XDG_DATA_HOME/<folderName>/prefs.db, else
  // $HOME/.local/share/<folderName>/prefs.db (HOME from the environment or
  // the password database), else "<folderName>/prefs.db" under the working
  // directory.
  static std::filesystem::path DefaultPath(std::string_view folderName);
  // The rule of DefaultPath() with the environment passed in: an empty or
  // relative XDG_DATA_HOME is ignored (as the XDG base directory rules say),
  // and so is an empty home.
  static std::filesystem::path DefaultPathFor(std::string_view folderName,
                                              std::string_view xdgDataHome, std::string_view home);
  // The store's file given the platform's own preference folder
  // (`platformFolder`, SDL_GetPrefPath's answer; "" when it gave none):
  // `today` (DefaultPath) when the platform's folder is that same folder,
  // when a store already lives at `today` (so an existing store is always
  // found again), or when the platform's folder is not absolute; else
  // prefs.db in the platform's folder (a phone's app storage).
  static std::filesystem::path ChoosePath(const std::filesystem::path& today,
                                          std::string_view platformFolder);

  ~PrefStore();
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  int GetInt(std::string_view key, int defaultValue = 0) const;
  // The int stored under `key`, or nothing when the key is absent or holds
  // another kind.
  std::optional<int> FindInt(std::string_view key) const;
  std::optional<std::string> FindString(std::string_view key) const;
  void SetInt(std::string_view key, int value);
  // Every float, infinities and -0 included, reads back bit for bit; a NaN
  // reads back as a quiet NaN.
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  void SetFloat(std::string_view key, float value);
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  void SetString(std::string_view key, std::string_view value);

  // True when the key holds a value of any kind.
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Called after each change has reached the store's file (or, for a store
  // in memory, the store), with its key ("every key" for DeleteAll): lets a
  // test stop the process between two writes. Empty by default.
  std::function<void(std::string_view key)> afterWrite;

  // Changes between BeginTransaction() and the matching EndTransaction() go
  // to the file together, in one SQLite transaction, or not at all: a
  // process killed in between keeps none of them, one killed after
  // EndTransaction() keeps all. Reads in between see the new values. Pairs
  // nest; only the outermost End writes. Use PrefTransaction, which ends
  // the pair on every path out of a scope.
  void BeginTransaction() { ++transactionDepth_; }
  void EndTransaction();
  bool InTransaction() const { return transactionDepth_ > 0; }

  // Writes what a busy lock or a failed file held back. Cheap when nothing
  // waits; while the file stays busy or unusable it tries again at most every
  // retrySeconds. The executable calls it once a frame.
  void Flush();
  // Flush() without waiting for the next try: the app is going to the
  // background, where it may be killed without another frame.
  void FlushNow();
  // True while some change is held in memory only.
  bool HasUnwritten() const { return eraseAllUnwritten_ || !unwritten_.empty(); }

  // True for OpenInMemory() and while no file is in use (an unusable path, or
  // a file that turned bad and could not be replaced yet).
  bool IsInMemory() const { return db_ == nullptr || path_.empty(); }
  // The file behind the store; empty for a store that never had one.
  const std::filesystem::path& path() const { return path_; }

  // Real seconds between two tries of a busy or unusable file by Flush()
  // (a write always tries at once); tests shorten it.
  double retrySeconds = 0.5;
  // Real seconds a lock may hold writes back before the log says so as an
  // error that tells the player what to do; tests shorten it.
  double busyReportSeconds = 10.0;

  // The prepared statements of an open store; defined (and only usable) in
  // PrefStore.cpp.
  struct Statements;

 private:
  // Stored beside each value; the numbers are saved in the file, never
  // renumber. Also the index of each kind in Value.
  enum class Kind : int { Int = 0, Float = 1, String = 2 };
  using Value = std::variant<int, float, std::string>;
  using Clock = std::chrono::steady_clock;

  PrefStore(sqlite3* db, std::filesystem::path path, std::unique_ptr<Statements> statements);

  void Put(std::string_view key, Value value);
  // Reads every row of the open file into values_. Damaged: a key found
  // twice (keys out of order; the integrity check at opening should have
  // seen it first).
  enum class ReadOutcome { Read, Failed, Damaged };
  ReadOutcome ReadAll();
  // One transaction with every unwritten change; returns the SQLite result.
  int WriteUnwritten();
  // True when the file at path_ is still the one the connection has open and
  // still starts like a database; `why` says what changed otherwise.
  bool FileUnchanged(std::string& why) const;
  // Closes the bad file, opens a fresh one as Open() would (moving a damaged
  // file aside) and marks every value in memory as unwritten. Without a
  // usable file the store goes on in memory and tries again later.
  void Recover(std::string_view why);
  void CloseFile();
  // Marks every unwritten change as written and tells afterWrite.
  void ReportWritten();
  void RecordFileIdentity();

  // Null for a store in memory only (or while a bad file awaits a fresh one).
  sqlite3* db_;
  std::filesystem::path path_;
  std::unique_ptr<Statements> statements_;
  std::map<std::string, Value, std::less<>> values_;
  // Keys whose change (a new value, or an erase when absent from values_) is
  // not in the file yet; eraseAllUnwritten_ empties the file's table first.
  std::set<std::string, std::less<>> unwritten_;
  bool eraseAllUnwritten_ = false;
  // The identity of the file the connection has open.
  unsigned long long fileDevice_ = 0;
  unsigned long long fileInode_ = 0;
  // Since when writes wait for a lock or a file, and when to try next.
  std::optional<Clock::time_point> heldSince_;
  Clock::time_point nextTry_{};
  bool busyReported_ = false;
  bool busyErrorReported_ = false;
  // A path that had a file, lost it while running and must get a fresh one.
  bool wantsFile_ = false;
  // Open BeginTransaction() calls; while above 0 nothing is written.
  int transactionDepth_ = 0;
};

}  // namespace cs
