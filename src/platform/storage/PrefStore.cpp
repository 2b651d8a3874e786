#include "platform/storage/PrefStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/engine/Log.h"

namespace cs {
namespace fs = std::filesystem;

namespace {

// How long opening waits for another connection's lock before giving up on
// the file (once, before the first frame), and how long the last write at
// close may wait. Writes while running never wait.
constexpr int kOpenBusyTimeoutMs = 1000;
constexpr int kCloseBusyTimeoutMs = 1000;
// Upper bound on "<path>.corrupt-<n>" numbers tried before giving up.
constexpr int kMaxMovedAsideFiles = 10000;

// One row per key. `value` has no declared type, so SQLite keeps each value
// exactly as bound (INTEGER, REAL or TEXT) and `kind` says how it was written.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL,"
    " value"
    ") WITHOUT ROWID";
constexpr const char* kReadAllSql = "SELECT key, kind, value FROM prefs";
constexpr const char* kPutSql =
    "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)";
constexpr const char* kEraseSql = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kEraseAllSql = "DELETE FROM prefs";

// What to do with a file that would not open as a store.
enum class Verdict {
  Usable,
  MoveAside,  // corrupt or not a database: keep it aside, start anew
  Unusable,   // foreign, locked, not ours to read or write, full, I/O failure: leave it
};

Verdict VerdictFor(int rc) {
  switch (rc & 0xff) {
    case SQLITE_OK:
      return Verdict::Usable;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
      return Verdict::MoveAside;
    default:
      return Verdict::Unusable;
  }
}

// True for failures that say the file itself went bad (rather than a lock).
bool FileFailure(int rc) {
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_OK:
    case SQLITE_DONE:
      return false;
    default:
      return true;
  }
}

bool Occupied(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

fs::path WithSuffix(const fs::path& p, std::string_view suffix) {
  fs::path out = p;
  out += suffix;
  return out;
}

// Renames the store file (and its WAL or rollback journal, which belong to
// it) to the first free "<path>.corrupt-<n>". Returns the new name, or
// nothing when the file could not be moved.
std::optional<fs::path> MoveAside(const fs::path& path) {
  static constexpr std::string_view kCompanions[] = {"-wal", "-journal"};
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    Log::Error("prefs: '{}' is not a regular file; it was not moved", path.string());
    return std::nullopt;
  }
  for (int n = 1; n <= kMaxMovedAsideFiles; ++n) {
    const fs::path target = WithSuffix(path, fmt::format(".corrupt-{}", n));
    bool taken = Occupied(target);
    for (std::string_view companion : kCompanions)
      taken = taken || Occupied(WithSuffix(target, companion));
    if (taken) continue;

    fs::rename(path, target, ec);
    if (ec) {
      Log::Error("prefs: cannot move {} aside: {}", path.string(), ec.message());
      return std::nullopt;
    }
    for (std::string_view companion : kCompanions) {
      const fs::path from = WithSuffix(path, companion);
      if (!Occupied(from)) continue;
      fs::rename(from, WithSuffix(target, companion), ec);
      // A journal left behind would be replayed into the fresh file.
      if (ec) fs::remove(from, ec);
    }
    // The shared-memory index is rebuilt from the WAL; it is never data.
    fs::remove(WithSuffix(path, "-shm"), ec);
    return target;
  }
  Log::Error("prefs: no free name to move {} aside", path.string());
  return std::nullopt;
}

}  // namespace

struct PrefStore::Statements {
  sqlite3_stmt* put = nullptr;
  sqlite3_stmt* erase = nullptr;
  sqlite3_stmt* eraseAll = nullptr;

  Statements() = default;
  Statements(const Statements&) = delete;
  Statements& operator=(const Statements&) = delete;
  ~Statements() {
    for (sqlite3_stmt* s : {put, erase, eraseAll}) sqlite3_finalize(s);
  }
};

namespace {

struct CloseDatabase {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};

// The outcome of one attempt to open a database as a store. Members are
// destroyed in reverse order: the statements are finalized before the
// connection closes.
struct Attempt {
  std::unique_ptr<sqlite3, CloseDatabase> db;
  std::unique_ptr<PrefStore::Statements> statements;
  int rc = SQLITE_OK;
  std::string message;

  void Close() {
    statements.reset();
    db.reset();
  }
};

// Records the failure `rc` (with the connection's message when it has one).
bool Fail(Attempt& a, int rc) {
  a.rc = rc;
  a.message = a.db ? sqlite3_errmsg(a.db.get()) : sqlite3_errstr(rc);
  return false;
}

bool Exec(Attempt& a, const char* sql) {
  const int rc = sqlite3_exec(a.db.get(), sql, nullptr, nullptr, nullptr);
  return rc == SQLITE_OK || Fail(a, rc);
}

// Runs a query and hands each row's text columns to `row`.
bool QueryRows(Attempt& a, const char* sql,
               const std::function<void(const std::vector<std::string>&)>& row) {
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v2(a.db.get(), sql, -1, &s, nullptr);
  if (rc != SQLITE_OK) return Fail(a, rc);
  std::vector<std::string> columns;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    columns.clear();
    for (int i = 0; i < sqlite3_column_count(s); ++i) {
      const auto* chars = sqlite3_column_text(s, i);
      columns.emplace_back(chars ? reinterpret_cast<const char*>(chars) : "");
    }
    row(columns);
  }
  sqlite3_finalize(s);
  return rc == SQLITE_DONE || Fail(a, rc);
}

// Runs a one-row pragma and returns its text.
std::optional<std::string> QueryText(Attempt& a, const char* sql) {
  std::optional<std::string> text;
  if (!QueryRows(a, sql, [&](const std::vector<std::string>& row) {
        if (!text && !row.empty()) text = row[0];
      }))
    return std::nullopt;
  if (!text) text = "";
  return text;
}

// The reason a database is not ours to use, or "" when it is ours (or empty).
// Read before anything is written, so another program's file is left as it was.
std::string ForeignReason(Attempt& a) {
  std::string foreign;
  bool ours = false;
  if (!QueryRows(a, "SELECT type, name FROM sqlite_master", [&](const auto& row) {
        if (row.size() == 2 && row[0] == "table" && row[1] == "prefs")
          ours = true;
        else if (foreign.empty())
          foreign = fmt::format("it holds {} '{}'", row[0], row[1]);
      }))
    return {};  // the caller sees a.rc
  if (!foreign.empty() || !ours) return foreign;
  // Names and declared types: a value column with a type would convert what
  // is written (an int stored as text reads back as another kind).
  std::vector<std::string> columns;
  if (!QueryRows(a, "PRAGMA table_info(prefs)", [&](const auto& row) {
        columns.push_back(row.size() > 2 ? row[1] + " " + row[2] : "");
      }))
    return {};
  if (columns != std::vector<std::string>{"key TEXT", "kind INTEGER", "value "})
    return "its 'prefs' table has other columns than this game's";
  return {};
}

// Creates the table if needed and prepares every statement.
bool PrepareSchema(Attempt& a) {
  if (!Exec(a, kCreateTable)) return false;
  a.statements = std::make_unique<PrefStore::Statements>();
  const std::pair<const char*, sqlite3_stmt**> all[] = {
      {kPutSql, &a.statements->put},
      {kEraseSql, &a.statements->erase},
      {kEraseAllSql, &a.statements->eraseAll},
  };
  for (const auto& [sql, out] : all) {
    const int rc = sqlite3_prepare_v3(a.db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr);
    if (rc != SQLITE_OK) return Fail(a, rc);
  }
  return true;
}

bool ConfigureFile(Attempt& a, const fs::path& path) {
  sqlite3_busy_timeout(a.db.get(), kOpenBusyTimeoutMs);
  if (sqlite3_db_readonly(a.db.get(), "main") == 1) {
    a.rc = SQLITE_READONLY;
    a.message = "the file is read-only";
    return false;
  }
  // The first statement that reads the file: garbage fails here as NOTADB.
  const std::string foreign = ForeignReason(a);
  if (a.rc != SQLITE_OK) return false;
  if (!foreign.empty()) {
    a.rc = SQLITE_ERROR;
    a.message =
        fmt::format("it is another program's database ({}); it was left untouched", foreign);
    return false;
  }
  // The full check, not the quick one: keys out of order (a row renamed in
  // place) pass the quick check, and a write then adds a second row of the
  // same key. The store is small, so this is cheap.
  const auto check = QueryText(a, "PRAGMA integrity_check(1)");
  if (!check) return false;
  if (*check != "ok") {
    a.rc = SQLITE_CORRUPT;
    a.message = *check;  // one log line: the report spans several
    std::replace(a.message.begin(), a.message.end(), '\n', ' ');
    return false;
  }
  const auto mode = QueryText(a, "PRAGMA journal_mode=WAL");
  if (!mode) return false;
  if (*mode != "wal")
    Log::Warning("prefs: {} runs in journal mode '{}' (no WAL here)", path.string(), *mode);
  // FULL syncs the WAL at every commit: a write survives a crash or a kill.
  if (!Exec(a, "PRAGMA synchronous=FULL")) return false;
  return PrepareSchema(a);
}

// Opens the connection; sqlite3_open_v2 hands back a handle even on failure
// (for its message), which the Attempt then owns and closes.
int OpenConnection(Attempt& a, const char* name) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(name, &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  a.db.reset(raw);
  return rc;
}

// A file this user may not read or write: root is never refused, so this is
// asked before SQLite (which would report it as a file it cannot open).
std::string PermissionProblem(const fs::path& path) {
  if (!Occupied(path)) return {};
  if (access(path.c_str(), R_OK | W_OK) == 0) return {};
  return fmt::format(
      "this user may not read and write it ({}); fix its permissions, for example "
      "chmod u+rw '{}'",
      std::strerror(errno), path.string());
}

Attempt OpenFileAttempt(const fs::path& path) {
  Attempt a;
  if (std::string problem = PermissionProblem(path); !problem.empty()) {
    a.rc = SQLITE_PERM;
    a.message = std::move(problem);
    return a;
  }
  const int rc = OpenConnection(a, path.c_str());
  if (rc != SQLITE_OK)
    Fail(a, rc);
  else
    ConfigureFile(a, path);
  return a;
}

// Opens `path` as a store, moving a damaged file aside and starting anew.
// Creates the parent directories. `a.rc` says whether it worked.
Attempt OpenStoreFile(const fs::path& path) {
  Attempt a;
  std::error_code ec;
  const fs::path parent = path.parent_path();
  if (!parent.empty() && !fs::is_directory(parent, ec)) {
    fs::create_directories(parent, ec);
    if (ec) {
      a.rc = SQLITE_CANTOPEN;
      a.message = fmt::format("cannot create its directory: {}", ec.message());
      return a;
    }
  }
  if (fs::is_directory(path, ec)) {
    a.rc = SQLITE_CANTOPEN;
    a.message = "it is a directory";
    return a;
  }
  a = OpenFileAttempt(path);
  if (a.rc != SQLITE_OK && VerdictFor(a.rc) == Verdict::MoveAside && Occupied(path)) {
    const std::string reason = a.message;
    a.Close();  // before the file is renamed
    const auto moved = MoveAside(path);
    if (!moved) {
      a.message = reason;
      return a;
    }
    Log::Warning("prefs: '{}' was unusable ({}); moved it to '{}' and started a fresh store",
                 path.string(), reason, moved->string());
    a = OpenFileAttempt(path);
  }
  return a;
}

// SQLite binds a null pointer as SQL NULL; an empty view may have one.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  static constexpr char kEmpty[] = "";
  return sqlite3_bind_text(statement, index, text.empty() ? kEmpty : text.data(),
                           static_cast<int>(text.size()), SQLITE_STATIC);
}

}  // namespace

PrefStore::PrefStore(sqlite3* db, fs::path path, std::unique_ptr<Statements> statements)
    : db_(db), path_(std::move(path)), statements_(std::move(statements)) {
  RecordFileIdentity();
}

PrefStore::~PrefStore() {
  if (db_ && HasUnwritten()) {
    // The last chance: wait a little for a lock, then say what is lost.
    sqlite3_busy_timeout(db_, kCloseBusyTimeoutMs);
    nextTry_ = {};
    Flush();
  }
  if (HasUnwritten() && !path_.empty())
    Log::Error("prefs: {} change(s) of this run could not be written to '{}' and are lost",
               unwritten_.size() + (eraseAllUnwritten_ ? 1 : 0), path_.string());
  CloseFile();
}

void PrefStore::CloseFile() {
  statements_.reset();
  // Closing the last connection checkpoints the WAL into the main file.
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

void PrefStore::RecordFileIdentity() {
  struct stat info {};
  if (!db_ || path_.empty() || stat(path_.c_str(), &info) != 0) return;
  fileDevice_ = static_cast<unsigned long long>(info.st_dev);
  fileInode_ = static_cast<unsigned long long>(info.st_ino);
}

std::unique_ptr<PrefStore> PrefStore::OpenInMemory() {
  Attempt a;
  const int rc = OpenConnection(a, ":memory:");
  if (rc != SQLITE_OK) Fail(a, rc);
  if (rc != SQLITE_OK || !PrepareSchema(a)) {
    Log::Error("prefs: cannot open an in-memory store ({}); values last only this run", a.message);
    return std::unique_ptr<PrefStore>(new PrefStore(nullptr, {}, nullptr));
  }
  sqlite3* db = a.db.release();
  return std::unique_ptr<PrefStore>(new PrefStore(db, {}, std::move(a.statements)));
}

std::unique_ptr<PrefStore> PrefStore::Open(const fs::path& path) {
  auto inMemory = [&](std::string_view why) {
    Log::Error("prefs: cannot keep preferences in '{}' ({}); they last only this run",
               path.string(), why);
    return OpenInMemory();
  };
  if (path.empty()) return inMemory("no path");

  // Twice at most: a file found damaged while reading is moved aside once.
  for (int attempt = 0; attempt < 2; ++attempt) {
    Attempt a = OpenStoreFile(path);
    if (a.rc != SQLITE_OK) return inMemory(a.message);
    sqlite3* db = a.db.release();
    std::unique_ptr<PrefStore> store(new PrefStore(db, path, std::move(a.statements)));
    const ReadOutcome read = store->ReadAll();
    if (read == ReadOutcome::Read) {
      // Writes from here on never wait for a lock: they are held in memory.
      sqlite3_busy_timeout(db, 0);
      return store;
    }
    if (read == ReadOutcome::Failed) return inMemory(sqlite3_errmsg(db));
    store.reset();  // closes the file before it is renamed
    const auto moved = MoveAside(path);
    if (!moved) return inMemory("the file is damaged and cannot be moved aside");
    Log::Warning(
        "prefs: '{}' was damaged (a key is stored twice); moved it to '{}' and "
        "started a fresh store",
        path.string(), moved->string());
  }
  return inMemory("the file stays damaged");
}

PrefStore::ReadOutcome PrefStore::ReadAll() {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db_, kReadAllSql, -1, &s, nullptr) != SQLITE_OK)
    return ReadOutcome::Failed;
  std::set<std::string, std::less<>> seen;
  bool duplicate = false;
  int rc = SQLITE_OK;
  int skipped = 0;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    const auto* keyText = sqlite3_column_blob(s, 0);
    std::string key(keyText ? static_cast<const char*>(keyText) : "",
                    static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
    if (!seen.insert(key).second) duplicate = true;
    const int kind = sqlite3_column_int(s, 1);
    const int type = sqlite3_column_type(s, 2);
    // A row whose value is not of its kind (another program wrote it, or a
    // number outside the kind's range) reads as absent: the caller's default.
    if (kind == static_cast<int>(Kind::Int) && type == SQLITE_INTEGER) {
      const sqlite3_int64 v = sqlite3_column_int64(s, 2);
      if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
        values_[key] = static_cast<int>(v);
        continue;
      }
    } else if (kind == static_cast<int>(Kind::Float) &&
               (type == SQLITE_FLOAT || type == SQLITE_INTEGER || type == SQLITE_NULL)) {
      // SQLite turns a bound NaN into NULL; a float row holds NULL for no other value.
      values_[key] = type == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                         : static_cast<float>(sqlite3_column_double(s, 2));
      continue;
    } else if (kind == static_cast<int>(Kind::String) &&
               (type == SQLITE_TEXT || type == SQLITE_BLOB)) {
      const auto* text = static_cast<const char*>(sqlite3_column_blob(s, 2));
      const int size = sqlite3_column_bytes(s, 2);
      values_[key] = text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
      continue;
    }
    ++skipped;
  }
  sqlite3_finalize(s);
  if (skipped > 0)
    Log::Warning(
        "prefs: {} value(s) in '{}' are not of the kind their row says; they read as "
        "their defaults",
        skipped, path_.string());
  if (rc != SQLITE_DONE) return ReadOutcome::Failed;
  if (duplicate) {
    values_.clear();
    return ReadOutcome::Damaged;
  }
  return ReadOutcome::Read;
}

fs::path PrefStore::DefaultPathFor(std::string_view folderName, std::string_view xdgDataHome,
                                   std::string_view home) {
  if (!xdgDataHome.empty() && fs::path(xdgDataHome).is_absolute())
    return fs::path(xdgDataHome) / folderName / "prefs.db";
  if (!home.empty()) return fs::path(home) / ".local" / "share" / folderName / "prefs.db";
  return fs::path(folderName) / "prefs.db";
}

fs::path PrefStore::ChoosePath(const fs::path& today, std::string_view platformFolder) {
  if (platformFolder.empty()) return today;
  const fs::path platform = fs::path(platformFolder) / "prefs.db";
  if (!platform.is_absolute()) return today;
  if (platform.lexically_normal() == today.lexically_normal()) return today;
  std::error_code ec;
  if (fs::exists(today, ec)) return today;
  return platform;
}

fs::path PrefStore::DefaultPath(std::string_view folderName) {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  std::string passwdHome;
  if (!home || !*home) {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir)
      passwdHome = found->pw_dir;
  }
  return DefaultPathFor(folderName, xdg ? xdg : "",
                        (home && *home) ? std::string_view(home) : passwdHome);
}

int PrefStore::GetInt(std::string_view key, int defaultValue) const {
  const auto it = values_.find(key);
  if (it == values_.end() || !std::holds_alternative<int>(it->second)) return defaultValue;
  return std::get<int>(it->second);
}

std::optional<int> PrefStore::FindInt(std::string_view key) const {
  const auto it = values_.find(key);
  if (it == values_.end() || !std::holds_alternative<int>(it->second)) return std::nullopt;
  return std::get<int>(it->second);
}

std::optional<std::string> PrefStore::FindString(std::string_view key) const {
  const auto it = values_.find(key);
  if (it == values_.end() || !std::holds_alternative<std::string>(it->second)) return std::nullopt;
  return std::get<std::string>(it->second);
}

float PrefStore::GetFloat(std::string_view key, float defaultValue) const {
  const auto it = values_.find(key);
  if (it == values_.end() || !std::holds_alternative<float>(it->second)) return defaultValue;
  return std::get<float>(it->second);
}

std::string PrefStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const auto it = values_.find(key);
  if (it == values_.end() || !std::holds_alternative<std::string>(it->second))
    return std::string(defaultValue);
  return std::get<std::string>(it->second);
}

bool PrefStore::HasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

void PrefStore::Put(std::string_view key, Value value) {
  auto it = values_.find(key);
  if (it == values_.end())
    values_.emplace(std::string(key), std::move(value));
  else
    it->second = std::move(value);
  unwritten_.emplace(key);
  nextTry_ = {};  // a write tries the file at once
  Flush();
}

void PrefStore::SetInt(std::string_view key, int value) {
  Put(key, value);
}
void PrefStore::SetFloat(std::string_view key, float value) {
  Put(key, value);
}
void PrefStore::SetString(std::string_view key, std::string_view value) {
  Put(key, std::string(value));
}

void PrefStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
  unwritten_.emplace(key);
  nextTry_ = {};
  Flush();
}

void PrefStore::DeleteAll() {
  values_.clear();
  unwritten_.clear();
  eraseAllUnwritten_ = true;
  nextTry_ = {};
  Flush();
}

bool PrefStore::FileUnchanged(std::string& why) const {
  struct stat info {};
  if (stat(path_.c_str(), &info) != 0) {
    why = fmt::format("the file is gone ({})", std::strerror(errno));
    return false;
  }
  if (static_cast<unsigned long long>(info.st_dev) != fileDevice_ ||
      static_cast<unsigned long long>(info.st_ino) != fileInode_) {
    why = "the file was replaced by another";
    return false;
  }
  // A database file starts with this; in WAL mode a new file may still be
  // empty until its first checkpoint.
  static constexpr char kMagic[] = "SQLite format 3";
  char head[sizeof kMagic] = {};
  const int fd = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    why = fmt::format("the file cannot be read ({})", std::strerror(errno));
    return false;
  }
  const ssize_t got = pread(fd, head, sizeof head, 0);
  close(fd);
  if (got == 0) return true;
  if (got != static_cast<ssize_t>(sizeof head) || std::memcmp(head, kMagic, sizeof head) != 0) {
    why = "the file was overwritten with something that is not a database";
    return false;
  }
  return true;
}

int PrefStore::WriteUnwritten() {
  int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return rc;
  auto step = [&](sqlite3_stmt* statement) {
    const int r = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return r == SQLITE_DONE ? SQLITE_OK : r;
  };
  if (eraseAllUnwritten_) rc = step(statements_->eraseAll);
  for (auto key = unwritten_.begin(); rc == SQLITE_OK && key != unwritten_.end(); ++key) {
    const auto it = values_.find(*key);
    if (it == values_.end()) {
      BindText(statements_->erase, 1, *key);
      rc = step(statements_->erase);
      continue;
    }
    sqlite3_stmt* put = statements_->put;
    BindText(put, 1, *key);
    sqlite3_bind_int(put, 2, static_cast<int>(it->second.index()));
    if (const int* i = std::get_if<int>(&it->second))
      sqlite3_bind_int(put, 3, *i);
    else if (const float* f = std::get_if<float>(&it->second))
      // Every float is exactly a double, so the round trip is exact.
      sqlite3_bind_double(put, 3, static_cast<double>(*f));
    else
      BindText(put, 3, std::get<std::string>(it->second));
    rc = step(put);
  }
  if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    // Taken before the rollback, which would replace the connection's message.
    const int failed = rc;
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return failed;
  }
  ReportWritten();
  return SQLITE_OK;
}

void PrefStore::ReportWritten() {
  // Taken out first: a hook may write again (or end the process).
  std::set<std::string, std::less<>> written;
  written.swap(unwritten_);
  const bool all = eraseAllUnwritten_;
  eraseAllUnwritten_ = false;
  if (!afterWrite) return;
  if (all) afterWrite("every key");
  for (const std::string& key : written) afterWrite(key);
}

void PrefStore::EndTransaction() {
  if (transactionDepth_ == 0) {
    Log::Error("prefs: EndTransaction without BeginTransaction; ignored");
    return;
  }
  if (--transactionDepth_ > 0) return;
  nextTry_ = {};  // the whole transaction tries the file at once
  Flush();
}

void PrefStore::FlushNow() {
  nextTry_ = {};
  Flush();
}

void PrefStore::Flush() {
  if (!HasUnwritten()) return;
  // Half a transaction never reaches the file; its End writes the whole.
  if (transactionDepth_ > 0) return;
  // An in-memory store keeps its values in values_ alone.
  if (path_.empty()) {
    ReportWritten();
    return;
  }
  const Clock::time_point now = Clock::now();
  if (now < nextTry_) return;
  nextTry_ = now + std::chrono::duration_cast<Clock::duration>(
                       std::chrono::duration<double>(retrySeconds));
  if (!heldSince_) heldSince_ = now;

  if (wantsFile_) {
    Recover("");
    if (wantsFile_) return;
  }
  std::string why;
  if (db_ && !FileUnchanged(why)) {
    Recover(why);
    if (!db_) return;
  }
  if (!db_) return;
  const int rc = WriteUnwritten();
  if (rc == SQLITE_OK) {
    if (busyReported_)
      Log::Info("prefs: '{}' is free again; the values held in memory are written", path_.string());
    heldSince_.reset();
    busyReported_ = busyErrorReported_ = false;
    return;
  }
  if (FileFailure(rc)) {
    Recover(fmt::format("a write failed: {}", sqlite3_errstr(rc)));
    return;
  }
  if (!busyReported_) {
    busyReported_ = true;
    Log::Warning(
        "prefs: '{}' is locked by another program; keeping changes in memory and "
        "writing them when the lock goes away",
        path_.string());
  }
  const double waited = std::chrono::duration<double>(now - *heldSince_).count();
  if (!busyErrorReported_ && waited >= busyReportSeconds) {
    busyErrorReported_ = true;
    Log::Error(
        "prefs: '{}' has been locked by another program for {:.0f} s; progress is kept "
        "in memory and is lost if the game ends before the lock goes away: close the "
        "other program (another copy of the game, a backup tool)",
        path_.string(), waited);
  }
}

void PrefStore::Recover(std::string_view why) {
  if (!why.empty())
    Log::Error(
        "prefs: '{}' stopped working while the game ran ({}); keeping the values in "
        "memory and starting a fresh file",
        path_.string(), why);
  if (db_) {
    // The bad file is kept as it is: no checkpoint of the log into it.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    CloseFile();
  }
  std::error_code ec;
  if (fs::is_regular_file(path_, ec)) {
    // Whatever is there now is not the file this store had in good order.
    const auto moved = MoveAside(path_);
    if (!moved) {
      wantsFile_ = true;
      return;
    }
    Log::Warning("prefs: moved the bad '{}' to '{}'", path_.string(), moved->string());
  } else {
    // The log and index of a file that is gone would be replayed into the fresh one.
    for (std::string_view companion : {"-wal", "-shm", "-journal"})
      fs::remove(WithSuffix(path_, companion), ec);
  }
  Attempt a = OpenStoreFile(path_);
  if (a.rc != SQLITE_OK) {
    if (!wantsFile_)
      Log::Error(
          "prefs: no fresh file at '{}' ({}); values stay in memory and are written "
          "once the file can be made",
          path_.string(), a.message);
    wantsFile_ = true;
    return;
  }
  wantsFile_ = false;
  db_ = a.db.release();
  statements_ = std::move(a.statements);
  sqlite3_busy_timeout(db_, 0);
  RecordFileIdentity();
  // The file now holds exactly what memory holds.
  eraseAllUnwritten_ = true;
  for (const auto& [key, value] : values_) unwritten_.insert(key);
  const int rc = WriteUnwritten();
  if (rc == SQLITE_OK)
    Log::Info("prefs: {} value(s) written to a fresh '{}'", values_.size(), path_.string());
}

}  // namespace cs
