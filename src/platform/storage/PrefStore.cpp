#include "platform/storage/PrefStore.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/engine/Log.h"

namespace cs {
namespace fs = std::filesystem;

namespace {

// How long a statement waits for another connection's lock before failing.
constexpr int kBusyTimeoutMs = 2000;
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
constexpr const char* kFindSql = "SELECT value FROM prefs WHERE key = ?1 AND kind = ?2";
constexpr const char* kHasSql = "SELECT 1 FROM prefs WHERE key = ?1";
constexpr const char* kPutSql =
    "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)";
constexpr const char* kEraseSql = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kEraseAllSql = "DELETE FROM prefs";

// Resets a statement and drops its bindings when the scope ends, so bound
// string_views never outlive the call that bound them.
class ResetOnExit {
 public:
  explicit ResetOnExit(sqlite3_stmt* statement) : statement_(statement) {}
  ~ResetOnExit() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  ResetOnExit(const ResetOnExit&) = delete;
  ResetOnExit& operator=(const ResetOnExit&) = delete;

 private:
  sqlite3_stmt* statement_;
};

// SQLite binds a null pointer as SQL NULL; an empty view may have one.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  static constexpr char kEmpty[] = "";
  return sqlite3_bind_text(statement, index, text.empty() ? kEmpty : text.data(),
                           static_cast<int>(text.size()), SQLITE_STATIC);
}

// What to do with a file that would not open as a store.
enum class Verdict {
  Usable,
  MoveAside,  // corrupt, not a store, or unreadable: keep it aside, start anew
  Unusable,   // locked, read-only, full, I/O failure: leave it, use memory
};

Verdict VerdictFor(int rc) {
  switch (rc & 0xff) {
    case SQLITE_OK:
      return Verdict::Usable;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_FORMAT:
    case SQLITE_ERROR:  // during set-up: the schema is not ours
      return Verdict::MoveAside;
    default:
      return Verdict::Unusable;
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
  for (int n = 1; n <= kMaxMovedAsideFiles; ++n) {
    const fs::path target = WithSuffix(path, fmt::format(".corrupt-{}", n));
    bool taken = Occupied(target);
    for (std::string_view companion : kCompanions)
      taken = taken || Occupied(WithSuffix(target, companion));
    if (taken) continue;

    std::error_code ec;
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
  sqlite3_stmt* find = nullptr;
  sqlite3_stmt* has = nullptr;
  sqlite3_stmt* put = nullptr;
  sqlite3_stmt* erase = nullptr;
  sqlite3_stmt* eraseAll = nullptr;

  Statements() = default;
  Statements(const Statements&) = delete;
  Statements& operator=(const Statements&) = delete;
  ~Statements() {
    for (sqlite3_stmt* s : {find, has, put, erase, eraseAll}) sqlite3_finalize(s);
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

// Runs a one-row pragma and returns its text.
std::optional<std::string> QueryText(Attempt& a, const char* sql) {
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v2(a.db.get(), sql, -1, &s, nullptr);
  if (rc != SQLITE_OK) {
    Fail(a, rc);
    return std::nullopt;
  }
  std::optional<std::string> text;
  rc = sqlite3_step(s);
  if (rc == SQLITE_ROW) {
    const auto* chars = sqlite3_column_text(s, 0);
    text = chars ? reinterpret_cast<const char*>(chars) : "";
  } else {
    Fail(a, rc);
  }
  sqlite3_finalize(s);
  return text;
}

// Creates the table if needed and prepares every statement; a table of
// another shape fails here with SQLITE_ERROR.
bool PrepareSchema(Attempt& a) {
  if (!Exec(a, kCreateTable)) return false;
  a.statements = std::make_unique<PrefStore::Statements>();
  const std::pair<const char*, sqlite3_stmt**> all[] = {
      {kFindSql, &a.statements->find},         {kHasSql, &a.statements->has},
      {kPutSql, &a.statements->put},           {kEraseSql, &a.statements->erase},
      {kEraseAllSql, &a.statements->eraseAll},
  };
  for (const auto& [sql, out] : all) {
    const int rc = sqlite3_prepare_v3(a.db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr);
    if (rc != SQLITE_OK) return Fail(a, rc);
  }
  return true;
}

bool ConfigureFile(Attempt& a, const fs::path& path) {
  sqlite3_busy_timeout(a.db.get(), kBusyTimeoutMs);
  if (sqlite3_db_readonly(a.db.get(), "main") == 1) {
    a.rc = SQLITE_READONLY;
    a.message = "the file is read-only";
    return false;
  }
  // The first statements that read the file: garbage fails here as NOTADB.
  const auto mode = QueryText(a, "PRAGMA journal_mode=WAL");
  if (!mode) return false;
  if (*mode != "wal")
    Log::Warning("prefs: {} runs in journal mode '{}' (no WAL here)", path.string(), *mode);
  // FULL syncs the WAL at every commit: a write survives a crash or a kill.
  if (!Exec(a, "PRAGMA synchronous=FULL")) return false;
  const auto check = QueryText(a, "PRAGMA quick_check(1)");
  if (!check) return false;
  if (*check != "ok") {
    a.rc = SQLITE_CORRUPT;
    a.message = *check;  // one log line: the report spans several
    std::replace(a.message.begin(), a.message.end(), '\n', ' ');
    return false;
  }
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

Attempt OpenFileAttempt(const fs::path& path) {
  Attempt a;
  const int rc = OpenConnection(a, path.c_str());
  if (rc != SQLITE_OK)
    Fail(a, rc);
  else
    ConfigureFile(a, path);
  return a;
}

}  // namespace

PrefStore::PrefStore(sqlite3* db, fs::path path, std::unique_ptr<Statements> statements)
    : db_(db), path_(std::move(path)), statements_(std::move(statements)) {}

PrefStore::~PrefStore() {
  statements_.reset();
  // Closing the last connection checkpoints the WAL into the main file.
  if (db_) sqlite3_close_v2(db_);
}

std::unique_ptr<PrefStore> PrefStore::OpenInMemory() {
  Attempt a;
  const int rc = OpenConnection(a, ":memory:");
  if (rc != SQLITE_OK) Fail(a, rc);
  if (rc != SQLITE_OK || !PrepareSchema(a)) {
    Log::Error("prefs: cannot open an in-memory store ({}); preferences read as defaults",
               a.message);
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

  std::error_code ec;
  const fs::path parent = path.parent_path();
  if (!parent.empty() && !fs::is_directory(parent, ec)) {
    fs::create_directories(parent, ec);
    if (ec) return inMemory(fmt::format("cannot create its directory: {}", ec.message()));
  }
  if (fs::is_directory(path, ec)) return inMemory("it is a directory");

  Attempt a = OpenFileAttempt(path);
  if (a.rc != SQLITE_OK && VerdictFor(a.rc) == Verdict::MoveAside && Occupied(path)) {
    const std::string reason = a.message;
    a.Close();  // before the file is renamed
    const auto moved = MoveAside(path);
    if (!moved) return inMemory(reason);
    Log::Warning("prefs: '{}' was unusable ({}); moved it to '{}' and started a fresh store",
                 path.string(), reason, moved->string());
    a = OpenFileAttempt(path);
  }
  if (a.rc != SQLITE_OK) return inMemory(a.message);

  sqlite3* db = a.db.release();
  return std::unique_ptr<PrefStore>(new PrefStore(db, path, std::move(a.statements)));
}

fs::path PrefStore::DefaultPathFor(std::string_view xdgDataHome, std::string_view home) {
  if (!xdgDataHome.empty() && fs::path(xdgDataHome).is_absolute())
    return fs::path(xdgDataHome) / "curbside" / "prefs.db";
  if (!home.empty()) return fs::path(home) / ".local" / "share" / "curbside" / "prefs.db";
  return fs::path("curbside") / "prefs.db";
}

fs::path PrefStore::DefaultPath() {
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
  return DefaultPathFor(xdg ? xdg : "", (home && *home) ? std::string_view(home) : passwdHome);
}

bool PrefStore::StepFind(std::string_view key, Kind kind) const {
  sqlite3_stmt* s = statements_->find;
  BindText(s, 1, key);
  sqlite3_bind_int(s, 2, static_cast<int>(kind));
  const int rc = sqlite3_step(s);
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE) Log::Error("prefs: read of '{}' failed: {}", key, sqlite3_errmsg(db_));
  return false;
}

sqlite3_stmt* PrefStore::BeginPut(std::string_view key, Kind kind) {
  sqlite3_stmt* s = statements_->put;
  BindText(s, 1, key);
  sqlite3_bind_int(s, 2, static_cast<int>(kind));
  return s;
}

void PrefStore::RunWrite(sqlite3_stmt* statement, std::string_view what, std::string_view key) {
  const int rc = sqlite3_step(statement);
  if (rc != SQLITE_DONE) {
    Log::Error("prefs: {} of '{}' failed: {}", what, key, sqlite3_errmsg(db_));
    return;
  }
  if (afterWrite) afterWrite(key);
}

int PrefStore::GetInt(std::string_view key, int defaultValue) const {
  if (!statements_) return defaultValue;
  ResetOnExit reset(statements_->find);
  if (!StepFind(key, Kind::Int)) return defaultValue;
  return sqlite3_column_int(statements_->find, 0);
}

void PrefStore::SetInt(std::string_view key, int value) {
  if (!statements_) return;
  ResetOnExit reset(statements_->put);
  sqlite3_bind_int(BeginPut(key, Kind::Int), 3, value);
  RunWrite(statements_->put, "write", key);
}

float PrefStore::GetFloat(std::string_view key, float defaultValue) const {
  if (!statements_) return defaultValue;
  ResetOnExit reset(statements_->find);
  if (!StepFind(key, Kind::Float)) return defaultValue;
  // SQLite turns a bound NaN into NULL; a float row holds NULL for no other value.
  if (sqlite3_column_type(statements_->find, 0) == SQLITE_NULL)
    return std::numeric_limits<float>::quiet_NaN();
  return static_cast<float>(sqlite3_column_double(statements_->find, 0));
}

void PrefStore::SetFloat(std::string_view key, float value) {
  if (!statements_) return;
  ResetOnExit reset(statements_->put);
  // Every float is exactly a double, so the round trip is exact.
  sqlite3_bind_double(BeginPut(key, Kind::Float), 3, static_cast<double>(value));
  RunWrite(statements_->put, "write", key);
}

std::string PrefStore::GetString(std::string_view key, std::string_view defaultValue) const {
  if (!statements_) return std::string(defaultValue);
  ResetOnExit reset(statements_->find);
  if (!StepFind(key, Kind::String)) return std::string(defaultValue);
  const auto* text = static_cast<const char*>(sqlite3_column_blob(statements_->find, 0));
  const int size = sqlite3_column_bytes(statements_->find, 0);
  return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

void PrefStore::SetString(std::string_view key, std::string_view value) {
  if (!statements_) return;
  ResetOnExit reset(statements_->put);
  BindText(BeginPut(key, Kind::String), 3, value);
  RunWrite(statements_->put, "write", key);
}

bool PrefStore::HasKey(std::string_view key) const {
  if (!statements_) return false;
  sqlite3_stmt* s = statements_->has;
  ResetOnExit reset(s);
  BindText(s, 1, key);
  const int rc = sqlite3_step(s);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE)
    Log::Error("prefs: lookup of '{}' failed: {}", key, sqlite3_errmsg(db_));
  return rc == SQLITE_ROW;
}

void PrefStore::DeleteKey(std::string_view key) {
  if (!statements_) return;
  ResetOnExit reset(statements_->erase);
  BindText(statements_->erase, 1, key);
  RunWrite(statements_->erase, "delete", key);
}

void PrefStore::DeleteAll() {
  if (!statements_) return;
  ResetOnExit reset(statements_->eraseAll);
  RunWrite(statements_->eraseAll, "delete", "every key");
}

}  // namespace cs
