#include "engine/services/SettingsStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <optional>

#include "engine/services/Log.h"

namespace engine {
namespace {

// One row of the store: the kind of value tells how it was written; reading with another
// getter converts where that makes sense.
struct Value {
  char kind = 's';  // 'b' bool, 'i' integer, 'f' float, 's' string
  double number = 0.0;
  std::string text;
};

Value boolValue(bool v) { return {'b', v ? 1.0 : 0.0, {}}; }
Value intValue(int v) { return {'i', double(v), {}}; }
Value floatValue(float v) { return {'f', double(v), {}}; }
Value stringValue(const std::string& v) { return {'s', 0.0, v}; }

double asNumber(const Value& v) {
  return v.kind == 's' ? std::strtod(v.text.c_str(), nullptr) : v.number;
}

// A stored number (or text, from an older or damaged store) may lie outside the type asked for;
// converting it as it is would be undefined, so it is clamped, and NaN reads 0.
template <class T>
T clampedTo(double n, T lowest, T highest) {
  if (std::isnan(n)) return T(0);
  if (n <= double(lowest)) return lowest;
  if (n >= double(highest)) return highest;
  return static_cast<T>(n);
}

std::string asText(const Value& v) {
  if (v.kind == 's') return v.text;
  char buffer[64];
  if (v.kind == 'f') {
    std::snprintf(buffer, sizeof buffer, "%g", v.number);
  } else {
    std::snprintf(buffer, sizeof buffer, "%lld",
                  clampedTo<long long>(v.number, LLONG_MIN, LLONG_MAX));
  }
  return buffer;
}

const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind TEXT NOT NULL,"
    " value)";

}  // namespace

struct SettingsStore::Impl {
  sqlite3* db = nullptr;
  int lockFd = -1;
  // The file opened, to tell at a flush whether it is still the one at the path.
  dev_t device = 0;
  ino_t inode = 0;
  long long dataVersion = -1;
  std::map<std::string, Value> values;
  // Writes since the last commit; an empty optional is a removal.
  std::map<std::string, std::optional<Value>> staged;

  // The statements of a commit, compiled once per open file: compiling them again at every
  // commit cost more than the writes they make.
  enum Statement { kBegin, kCommit, kUpsert, kRemove, kDataVersion, kStatementCount };
  sqlite3_stmt* statements[kStatementCount] = {};

  int exec(const char* sql, std::string* error = nullptr) {
    char* message = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK && error) *error = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    return rc;
  }

  /// The compiled statement, reset and with its values cleared; nullptr when it cannot be
  /// compiled (`rc` then says why).
  sqlite3_stmt* statement(Statement which, int& rc) {
    static const char* const kSql[kStatementCount] = {
        "BEGIN IMMEDIATE", "COMMIT", "INSERT OR REPLACE INTO settings VALUES (?1, ?2, ?3)",
        "DELETE FROM settings WHERE key = ?1", "PRAGMA data_version"};
    sqlite3_stmt*& stmt = statements[which];
    rc = SQLITE_OK;
    if (!stmt) {
      rc = db ? sqlite3_prepare_v2(db, kSql[which], -1, &stmt, nullptr) : SQLITE_MISUSE;
      if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        stmt = nullptr;
      }
      return stmt;
    }
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return stmt;
  }

  /// Runs a statement that returns no rows; SQLITE_OK when it did.
  int run(Statement which, std::string* error = nullptr) {
    int rc = SQLITE_OK;
    sqlite3_stmt* stmt = statement(which, rc);
    if (stmt) rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    if (rc != SQLITE_OK && error) *error = sqlite3_errmsg(db);
    if (stmt) sqlite3_reset(stmt);  // a finished statement keeps no lock or read open
    return rc;
  }

  void closeDb() {
    for (sqlite3_stmt*& stmt : statements) {
      sqlite3_finalize(stmt);
      stmt = nullptr;
    }
    if (db) sqlite3_close_v2(db);
    db = nullptr;
  }

  void unlock() {
    if (lockFd >= 0) ::close(lockFd);  // closing the descriptor releases the lock
    lockFd = -1;
  }

  void rememberFile(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
      device = st.st_dev;
      inode = st.st_ino;
    }
    dataVersion = readDataVersion();
  }

  // Changes whenever another connection commits to the file (not at this one's own commits).
  long long readDataVersion() {
    int rc = SQLITE_OK;
    sqlite3_stmt* q = statement(kDataVersion, rc);
    long long version = -1;
    if (q && sqlite3_step(q) == SQLITE_ROW) version = sqlite3_column_int64(q, 0);
    if (q) sqlite3_reset(q);
    return version;
  }

  /// Opens the file and reads every row into `values`; returns the SQLite result code. On
  /// failure the database is closed and `error` says why.
  int openAndLoad(const std::string& path, std::string& error);
  int quickCheck(std::string& error);
  int loadRows(std::string& error);
  int commitStaged(std::string& error);
};

int SettingsStore::Impl::openAndLoad(const std::string& path, std::string& error) {
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                           nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);
    rc = exec("PRAGMA journal_mode=WAL", &error);
  } else {
    error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  }
  if (rc == SQLITE_OK) rc = exec("PRAGMA synchronous=FULL", &error);
  if (rc == SQLITE_OK) rc = quickCheck(error);
  if (rc == SQLITE_OK) rc = exec(kSchema, &error);
  if (rc == SQLITE_OK) rc = loadRows(error);
  if (rc != SQLITE_OK) closeDb();
  return rc;
}

// quick_check reads every page: a truncated or overwritten file fails here rather than at some
// later read.
int SettingsStore::Impl::quickCheck(std::string& error) {
  sqlite3_stmt* check = nullptr;
  int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(check);
    if (rc == SQLITE_ROW) {
      const unsigned char* verdict = sqlite3_column_text(check, 0);
      std::string text = verdict ? reinterpret_cast<const char*>(verdict) : "";
      rc = text == "ok" ? SQLITE_OK : SQLITE_CORRUPT;
      if (rc != SQLITE_OK) error = "integrity check: " + text;
    }
  }
  if (rc != SQLITE_OK && error.empty()) error = sqlite3_errmsg(db);
  sqlite3_finalize(check);
  return rc;
}

int SettingsStore::Impl::loadRows(std::string& error) {
  sqlite3_stmt* select = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM settings", -1, &select, nullptr);
  if (rc != SQLITE_OK) {
    error = sqlite3_errmsg(db);
    return rc;
  }
  std::map<std::string, Value> loaded;
  while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
    const unsigned char* key = sqlite3_column_text(select, 0);
    const unsigned char* kind = sqlite3_column_text(select, 1);
    if (!key || !kind) continue;
    Value v;
    v.kind = static_cast<char>(kind[0]);
    if (v.kind == 's') {
      const unsigned char* text = sqlite3_column_text(select, 2);
      v.text = text ? reinterpret_cast<const char*>(text) : "";
    } else {
      v.number = sqlite3_column_double(select, 2);
    }
    loaded[reinterpret_cast<const char*>(key)] = v;
  }
  if (rc != SQLITE_DONE) error = sqlite3_errmsg(db);
  sqlite3_finalize(select);
  if (rc != SQLITE_DONE) return rc;
  values.swap(loaded);
  return SQLITE_OK;
}

int SettingsStore::Impl::commitStaged(std::string& error) {
  int rc = run(kBegin, &error);
  if (rc != SQLITE_OK) return rc;
  for (auto it = staged.begin(); rc == SQLITE_OK && it != staged.end(); ++it) {
    sqlite3_stmt* stmt = statement(it->second ? kUpsert : kRemove, rc);
    if (!stmt) break;
    sqlite3_bind_text(stmt, 1, it->first.c_str(), -1, SQLITE_TRANSIENT);
    if (it->second) {
      const Value& v = *it->second;
      char kind[2] = {v.kind, 0};
      sqlite3_bind_text(stmt, 2, kind, -1, SQLITE_TRANSIENT);
      if (v.kind == 's') {
        sqlite3_bind_text(stmt, 3, v.text.c_str(), -1, SQLITE_TRANSIENT);
      } else if (v.kind == 'f') {
        sqlite3_bind_double(stmt, 3, v.number);
      } else {
        sqlite3_bind_int64(stmt, 3, static_cast<sqlite3_int64>(v.number));
      }
    }
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    sqlite3_reset(stmt);
  }
  if (rc != SQLITE_OK) error = sqlite3_errmsg(db);
  if (rc == SQLITE_OK) rc = run(kCommit, &error);
  if (rc != SQLITE_OK) exec("ROLLBACK");
  return rc;
}

SettingsStore& SettingsStore::instance() {
  static SettingsStore store;
  return store;
}

SettingsStore::SettingsStore() : impl_(new Impl) {}

SettingsStore::~SettingsStore() {
  close();
  delete impl_;
}

namespace {

// Moves the unreadable store (and its journal files) out of the way, keeping it for
// inspection. Returns where it went, or "" when it could not be moved.
std::string setAside(const std::string& path) {
  namespace fs = std::filesystem;
  std::string base = path + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  std::string target = base;
  for (int n = 1; fs::exists(target); ++n) target = base + "-" + std::to_string(n);
  std::error_code ec;
  fs::rename(path, target, ec);
  if (ec) return "";
  for (const char* suffix : {"-wal", "-shm"}) {
    if (fs::exists(path + suffix)) fs::rename(path + suffix, target + suffix, ec);
  }
  return target;
}

// Failures that mean the file is not a readable store (as opposed to a folder we may not
// write to, or a store locked by another process, where moving it aside would be wrong).
bool isDamage(int code) {
  int primary = code & 0xff;
  return code == SQLITE_IOERR_SHORT_READ || primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_ERROR ||
         primary == SQLITE_FORMAT || primary == SQLITE_MISMATCH;
}

// Whether the folder of `path` refuses new files (a read-only profile).
bool folderIsReadOnly(const std::string& path) {
  std::string parent = std::filesystem::path(path).parent_path().string();
  if (parent.empty()) parent = ".";
  return ::access(parent.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS);
}

// The lock beside the store: one writing program per store. -1 with `held` set when another
// program has it; -1 alone when no lock can be made (it is then done without).
int takeLock(const std::string& path, bool& held) {
  held = false;
  int fd = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return -1;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    held = errno == EWOULDBLOCK;
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

bool SettingsStore::open(const std::string& filePath) {
  if (impl_->db || !readOnly_.empty()) close();
  std::error_code ec;
  std::filesystem::path parent = std::filesystem::path(filePath).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);

  bool held = false;
  impl_->lockFd = takeLock(filePath, held);
  if (held) return openReadOnly(filePath, "another copy of the program has it open");
  if (impl_->lockFd < 0 && folderIsReadOnly(filePath))
    return openReadOnly(filePath, "its folder is read-only");

  std::string error;
  int code = impl_->openAndLoad(filePath, error);
  if (code != SQLITE_OK && isDamage(code)) {
    std::string aside = setAside(filePath);
    if (aside.empty()) {
      log("settings: store \"%s\" is unreadable (%s) and cannot be moved aside; values are "
          "kept in memory only", filePath.c_str(), error.c_str());
      return false;
    }
    log("settings: store \"%s\" is unreadable (%s); moved aside to \"%s\", starting empty",
        filePath.c_str(), error.c_str(), aside.c_str());
    code = impl_->openAndLoad(filePath, error);
  }
  if (code != SQLITE_OK && folderIsReadOnly(filePath)) {
    impl_->unlock();
    return openReadOnly(filePath, "its folder is read-only");
  }
  if (code != SQLITE_OK) {
    impl_->unlock();
    log("settings: cannot open store \"%s\" (%s); values are kept in memory only",
        filePath.c_str(), error.c_str());
    return false;
  }
  impl_->rememberFile(filePath);
  // Values set before opening belong to this session: they stay, staged for the next flush.
  for (const auto& entry : impl_->staged) {
    if (entry.second) {
      impl_->values[entry.first] = *entry.second;
    } else {
      impl_->values.erase(entry.first);
    }
  }
  path_ = filePath;
  return true;
}

// A view of the store as it stands, for a program that must not write it: every value is
// read, and changes stay in memory.
bool SettingsStore::openReadOnly(const std::string& filePath, const std::string& reason) {
  std::string error;
  int rc = sqlite3_open_v2(filePath.c_str(), &impl_->db, SQLITE_OPEN_READONLY, nullptr);
  if (rc == SQLITE_OK) rc = impl_->loadRows(error);
  impl_->closeDb();
  for (const auto& entry : impl_->staged) {
    if (entry.second) impl_->values[entry.first] = *entry.second;
  }
  path_ = filePath;
  readOnly_ = reason;
  log("settings: store \"%s\" is read-only for this run (%s): progress is shown but not saved",
      filePath.c_str(), reason.c_str());
  return false;
}

void SettingsStore::close() {
  if (impl_->db) {
    flush();
    impl_->closeDb();
  }
  impl_->unlock();
  impl_->values.clear();
  impl_->staged.clear();
  path_.clear();
  readOnly_.clear();
}

bool SettingsStore::fileWasReplaced() const {
  struct stat st {};
  if (::stat(path_.c_str(), &st) != 0) return true;
  return st.st_dev != impl_->device || st.st_ino != impl_->inode;
}

void SettingsStore::refresh() {
  if (!impl_->db || fileWasReplaced()) return;
  const long long version = impl_->readDataVersion();
  if (version == impl_->dataVersion) return;
  std::string error;
  if (impl_->loadRows(error) != SQLITE_OK) return;  // the next flush deals with a bad file
  for (const auto& entry : impl_->staged) {
    if (entry.second) {
      impl_->values[entry.first] = *entry.second;
    } else {
      impl_->values.erase(entry.first);
    }
  }
  impl_->dataVersion = version;
}

void SettingsStore::forgetFileAfterFork() {
  // Closing would checkpoint the journal and release locks this process never took. The
  // compiled statements belong to that connection too: kept, a store opened later would run
  // its commits on them, into the parent's file.
  for (sqlite3_stmt*& stmt : impl_->statements) stmt = nullptr;
  impl_->db = nullptr;
  path_.clear();
}

bool SettingsStore::flush() {
  if (!readOnly_.empty()) return false;  // said once, when it was opened
  if (!impl_->db || impl_->staged.empty()) return true;
  std::string error;
  int code = SQLITE_OK;
  if (fileWasReplaced()) {
    // SQLite would go on writing into the unlinked file, and every write would be lost.
    log("settings: store \"%s\" was deleted or replaced while open; writing every value into "
        "a new store", path_.c_str());
    code = rewriteFromMemory(error);
  } else {
    code = impl_->commitStaged(error);
  }
  if (code != SQLITE_OK && isDamage(code)) code = rebuildAfterDamage(error);
  if (code != SQLITE_OK) {
    log("settings: commit to \"%s\" failed (%s); the writes stay staged", path_.c_str(),
        error.c_str());
    return false;
  }
  impl_->staged.clear();
  impl_->dataVersion = impl_->readDataVersion();
  ++commits_;
  return true;
}

// The file went bad under an open store. Every value is still in memory: set the file aside
// and write them all into a fresh one, so nothing that was saved is lost.
int SettingsStore::rebuildAfterDamage(std::string& error) {
  std::map<std::string, Value> values = impl_->values;
  impl_->closeDb();
  std::string aside = setAside(path_);
  log("settings: store \"%s\" was damaged while open (%s); moved aside to \"%s\", writing "
      "every value into a new store", path_.c_str(), error.c_str(), aside.c_str());
  if (aside.empty()) return SQLITE_CANTOPEN;
  return rewriteFromMemory(error);
}

// Opens the file at the path anew (creating it when it is gone) and writes into it every value
// held in memory.
int SettingsStore::rewriteFromMemory(std::string& error) {
  std::map<std::string, Value> values = impl_->values;
  impl_->closeDb();
  std::error_code ec;
  if (!std::filesystem::exists(path_, ec)) {
    // A journal left by the file that went would be replayed into the new one.
    for (const char* suffix : {"-wal", "-shm"}) std::filesystem::remove(path_ + suffix, ec);
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ec);
  }
  int code = impl_->openAndLoad(path_, error);
  if (code != SQLITE_OK) return code;
  impl_->values = values;
  impl_->staged.clear();
  for (const auto& entry : values) impl_->staged[entry.first] = entry.second;
  code = impl_->commitStaged(error);
  if (code == SQLITE_OK) impl_->rememberFile(path_);
  return code;
}

namespace {
template <class Map>
const Value* find(const Map& values, const std::string& key) {
  auto it = values.find(key);
  return it == values.end() ? nullptr : &it->second;
}
}  // namespace

bool SettingsStore::getBoolForKey(const std::string& key, bool defaultValue) {
  const Value* v = find(impl_->values, key);
  if (!v) return defaultValue;
  if (v->kind == 's') return v->text == "true" || std::atoi(v->text.c_str()) != 0;
  return v->number != 0.0;
}

int SettingsStore::getIntegerForKey(const std::string& key, int defaultValue) {
  const Value* v = find(impl_->values, key);
  return v ? clampedTo<int>(asNumber(*v), INT_MIN, INT_MAX) : defaultValue;
}

float SettingsStore::getFloatForKey(const std::string& key, float defaultValue) {
  const Value* v = find(impl_->values, key);
  return v ? clampedTo<float>(asNumber(*v), -FLT_MAX, FLT_MAX) : defaultValue;
}

std::string SettingsStore::getStringForKey(const std::string& key,
                                           const std::string& defaultValue) {
  const Value* v = find(impl_->values, key);
  return v ? asText(*v) : defaultValue;
}

bool SettingsStore::hasKey(const std::string& key) { return find(impl_->values, key) != nullptr; }

namespace {
bool sameValue(const Value& a, const Value& b) {
  return a.kind == b.kind && a.number == b.number && a.text == b.text;
}

// A write of the value the store already holds (committed, or staged for the next commit)
// stages nothing: each commit is a synced write of the journal, too slow to spend on nothing.
void stage(std::map<std::string, Value>& values,
           std::map<std::string, std::optional<Value>>& staged, const std::string& key,
           const Value& v) {
  auto held = values.find(key);
  if (held != values.end() && sameValue(held->second, v)) return;
  values[key] = v;
  staged[key] = v;
}
}  // namespace

void SettingsStore::setBoolForKey(const std::string& key, bool value) {
  stage(impl_->values, impl_->staged, key, boolValue(value));
}

void SettingsStore::setIntegerForKey(const std::string& key, int value) {
  stage(impl_->values, impl_->staged, key, intValue(value));
}

void SettingsStore::setFloatForKey(const std::string& key, float value) {
  stage(impl_->values, impl_->staged, key, floatValue(value));
}

void SettingsStore::setStringForKey(const std::string& key, const std::string& value) {
  stage(impl_->values, impl_->staged, key, stringValue(value));
}

void SettingsStore::removeKey(const std::string& key) {
  impl_->values.erase(key);
  impl_->staged[key] = std::nullopt;
}

}  // namespace engine
