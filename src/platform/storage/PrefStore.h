#pragma once
// The persistent preference store: a map from case-sensitive string keys to
// one value each, of one of three kinds (32-bit int, 32-bit float, string).
// Writing a key with another kind replaces its value; reading a key that
// holds another kind returns the reader's default, as does a missing key.
//
// Backed by SQLite in WAL mode with full syncing, so every write is on disk
// when the setter returns (a process killed right after keeps it). The
// factories never fail: an unusable file is moved aside and a fresh store is
// started, and where no file can be kept at all the store lives in memory for
// the run. Errors go to the engine log; no operation throws.
//
// Main thread only (no locking). The sqlite handles are declared, not
// included, so game code that sees this header never sees sqlite3.h.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace cs {

static_assert(sizeof(int) == 4, "preference ints are 32-bit");
static_assert(sizeof(float) == 4, "preference floats are 32-bit");

class PrefStore {
 public:
  // Opens (or creates) the store file at `path`, creating its parent
  // directories. A file that is corrupt, not a store, or unreadable is renamed
  // to "<path>.corrupt-<n>" (the first n not yet taken; its WAL file goes
  // along as "<path>.corrupt-<n>-wal") with a warning, and a fresh file is
  // started. When no file can be used (the path is a directory, the location
  // is not writable, the file is read-only or locked) an error is logged and
  // an in-memory store is returned instead. Never returns null.
  static std::unique_ptr<PrefStore> Open(const std::filesystem::path& path);
  // A private store that lives as long as the object; for tests and fallbacks.
  static std::unique_ptr<PrefStore> OpenInMemory();

  // Where the game keeps its preferences: $XDG_DATA_HOME/curbside/prefs.db,
  // else $HOME/.local/share/curbside/prefs.db (HOME from the environment or
  // the password database), else "curbside/prefs.db" under the working
  // directory.
  static std::filesystem::path DefaultPath();
  // The rule of DefaultPath() with the environment passed in: an empty or
  // relative XDG_DATA_HOME is ignored (as the XDG base directory rules say),
  // and so is an empty home.
  static std::filesystem::path DefaultPathFor(std::string_view xdgDataHome, std::string_view home);

  ~PrefStore();
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  int GetInt(std::string_view key, int defaultValue = 0) const;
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

  // Called after each write has reached the store (set or delete), with its
  // key: lets a test stop the process between two writes. Empty by default.
  std::function<void(std::string_view key)> afterWrite;

  // True for OpenInMemory() and for the fallback of an unusable path.
  bool IsInMemory() const { return path_.empty(); }
  // The file behind the store; empty when in memory.
  const std::filesystem::path& path() const { return path_; }

  // The prepared statements of an open store; defined (and only usable) in
  // PrefStore.cpp.
  struct Statements;

 private:
  // Stored beside each value; the numbers are saved in the file, never renumber.
  enum class Kind : int { Int = 0, Float = 1, String = 2 };

  PrefStore(sqlite3* db, std::filesystem::path path, std::unique_ptr<Statements> statements);

  // Steps the lookup of `key` as `kind`: true when the find statement now
  // sits on the value (column 0). The caller resets the statement.
  bool StepFind(std::string_view key, Kind kind) const;
  // Binds key and kind of the upsert statement and returns it; the caller
  // binds the value (parameter 3) and passes it to RunWrite.
  sqlite3_stmt* BeginPut(std::string_view key, Kind kind);
  // Steps a bound write statement; a failure is logged, never thrown.
  void RunWrite(sqlite3_stmt* statement, std::string_view what, std::string_view key);

  // Null only when not even an in-memory database could be opened; every
  // operation then reads defaults and drops writes.
  sqlite3* db_;
  std::filesystem::path path_;
  std::unique_ptr<Statements> statements_;
};

}  // namespace cs
