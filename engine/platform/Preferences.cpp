#include "engine/platform/Preferences.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <filesystem>
#include <mutex>
#include <set>

#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace tv {

namespace {
sqlite3* DB(void* p) { return static_cast<sqlite3*>(p); }
enum Kind { kInt = 0, kFloat = 1, kString = 2 };

// Another program (a backup, a sqlite3 shell, a second copy of the game) may hold the store as
// the game starts: it is waited for this long before the first scene reads anything.
constexpr int kOpenWaitMs = 10000;
// At exit a lock is waited for this long before the run's changes are given up.
constexpr int kExitWaitMs = 5000;
// Each frame's save may wait a little for a reader, never seconds: a save that cannot go now
// goes with a later frame.
constexpr int kFrameWaitMs = 50;
// Not switching to WAL is harmless, so a reader holding the store is not waited for long.
constexpr int kJournalWaitMs = 200;
// Saves between tries to open for writing a store that could not be (a full disk): about a second.
constexpr int kRetryEvery = 60;

bool exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Damage, as opposed to a store another program holds for a moment (busy, locked) or a folder
// we may not write: only damage sets a store aside.
bool isDamage(int rc) {
  rc &= 0xff;
  return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}
bool isBusy(int rc) {
  rc &= 0xff;
  return rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
}

// A name beside the store that no earlier damaged copy holds.
std::string freeAsideName(const std::string& path) {
  std::string aside = path + ".damaged";
  std::error_code ec;
  for (int i = 2; std::filesystem::exists(aside, ec) && i < 100; ++i) aside = path + ".damaged." + std::to_string(i);
  return aside;
}

// The "file:" address of a path with a query, every byte that could end the path escaped.
std::string uriOf(const std::string& path, const char* query) {
  static const char hex[] = "0123456789ABCDEF";
  std::string u = "file:";
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      u += static_cast<char>(c);
    } else {
      u += '%';
      u += hex[c >> 4];
      u += hex[c & 15];
    }
  }
  return u + "?" + query;
}

bool hasContent(const std::string& path) {
  std::error_code ec;
  auto n = std::filesystem::file_size(path, ec);
  return !ec && n > 0;
}

// The store's folder (and the file, if there is one) may be written by us, as the store's own
// file layer sees it.
bool mayWrite(const std::string& path) {
  sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
  if (!vfs) return false;
  auto can = [vfs](const std::string& p, int what) {
    int yes = 0;
    return vfs->xAccess(vfs, p.c_str(), what, &yes) == SQLITE_OK && yes != 0;
  };
  std::string dir = std::filesystem::path(path).parent_path().string();
  if (dir.empty()) dir = ".";
  if (!can(dir, SQLITE_ACCESS_READWRITE)) return false;
  return !can(path, SQLITE_ACCESS_EXISTS) || can(path, SQLITE_ACCESS_READWRITE);
}

// The prefs table's missing columns: "" when it has them all or there is no table; rc says
// whether the question could be asked.
std::string missingColumns(sqlite3* db, int& rc) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &st, nullptr) != SQLITE_OK) {
    rc = sqlite3_extended_errcode(db);
    return "";
  }
  std::set<std::string> have;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW)
    if (const unsigned char* n = sqlite3_column_text(st, 1))
      have.insert(format::toLower(reinterpret_cast<const char*>(n)));
  if (rc != SQLITE_DONE) rc = sqlite3_extended_errcode(db);
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) return "";
  rc = SQLITE_OK;
  std::string missing;
  if (have.empty()) return missing;
  for (const char* c : {"key", "kind", "ival", "fval", "sval"})
    if (!have.count(c)) missing += (missing.empty() ? "" : ", ") + std::string(c);
  return missing;
}

// Every row into `out`; SQLITE_DONE when every row was read.
template <class Values>
int loadInto(sqlite3* db, Values& out) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT key, kind, ival, fval, sval FROM prefs", -1, &st, nullptr) != SQLITE_OK)
    return sqlite3_extended_errcode(db);
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    const unsigned char* k = sqlite3_column_text(st, 0);
    if (!k) continue;
    std::string key(reinterpret_cast<const char*>(k));
    switch (sqlite3_column_int(st, 1)) {
      case kInt:
        out[key] = static_cast<int>(sqlite3_column_int64(st, 2));
        break;
      case kFloat:
        out[key] = static_cast<float>(sqlite3_column_double(st, 3));
        break;
      default: {
        const unsigned char* s = sqlite3_column_text(st, 4);
        out[key] = std::string(s ? reinterpret_cast<const char*>(s) : "");
      }
    }
  }
  if (rc != SQLITE_DONE) rc = sqlite3_extended_errcode(db);
  sqlite3_finalize(st);
  return rc;
}

bool noTable(sqlite3* db, int rc) {
  return (rc & 0xff) == SQLITE_ERROR && std::string(sqlite3_errmsg(db)).rfind("no such table", 0) == 0;
}

// Reads a store that cannot be written, through a read-only or immutable address.
template <class Values>
int readOnlyInto(const std::string& uri, Values& out) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_busy_timeout(db, kOpenWaitMs);
    rc = loadInto(db, out);
    if (noTable(db, rc)) rc = SQLITE_DONE;  // a file that never held a store reads as empty
  } else if (db) {
    rc = sqlite3_extended_errcode(db);
  }
  if (db) sqlite3_close(db);
  return rc;
}
}  // namespace

std::unique_ptr<Preferences> Preferences::openMemory() { return std::unique_ptr<Preferences>(new Preferences()); }

Preferences::OpenResult Preferences::openDb(int waitMs, Values& loaded) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  auto fail = [&](int code) {
    openWhy_ = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    if (db) sqlite3_close(db);
    db_ = nullptr;
    loaded.clear();
    if (isDamage(code)) return OpenResult::Damaged;
    if (isBusy(code)) return OpenResult::Held;
    return OpenResult::Unwritable;
  };
  if (rc != SQLITE_OK) return fail(db ? sqlite3_extended_errcode(db) : rc);
  sqlite3_busy_timeout(db, waitMs);
  // The check reports a read that failed as a finding of its own: a finding is damage only when
  // a second check finds it again.
  std::string finding;
  for (int check = 0; check < 2; ++check) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) != SQLITE_OK)
      return fail(sqlite3_extended_errcode(db));
    rc = sqlite3_step(st);
    const unsigned char* row = rc == SQLITE_ROW ? sqlite3_column_text(st, 0) : nullptr;
    finding = row ? reinterpret_cast<const char*>(row) : "";
    if (rc != SQLITE_ROW) rc = sqlite3_extended_errcode(db);
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW || finding == "ok") break;
  }
  if (rc == SQLITE_ROW && finding != "ok") {
    if (log_) log_->error("preferences: " + path_ + " fails its integrity check (" + finding + ")");
    return fail(SQLITE_CORRUPT);
  }
  // Busy past the wait, a -shm that cannot be made, an I/O error: the callers decide.
  if (rc != SQLITE_ROW) return fail(rc);
  // A table of other columns is no store of ours: every save would fail, on every start. Asked before
  // anything is written, so the copy set aside is the file as it was.
  const std::string missing = missingColumns(db, rc);
  if (rc != SQLITE_OK) return fail(rc);
  if (!missing.empty()) {
    if (log_) log_->error("preferences: " + path_ + " has a prefs table without the columns " + missing);
    return fail(SQLITE_CORRUPT);
  }
  const bool readOnly = sqlite3_db_readonly(db, "main") == 1;
  if (!readOnly) {
    sqlite3_busy_timeout(db, std::min(waitMs, kJournalWaitMs));
    if (!exec(db, "PRAGMA journal_mode=WAL")) {
      const int code = sqlite3_extended_errcode(db);
      if (!isBusy(code)) return fail(code);
      // Busy is not damage: the store keeps its journal until the other program lets go.
      if (log_)
        log_->warn("preferences: " + path_ + " is held by another program (" + sqlite3_errmsg(db) +
                   "); reading it without switching its journal");
    }
    sqlite3_busy_timeout(db, waitMs);
    exec(db, "PRAGMA synchronous=NORMAL");
    if (!exec(db,
              "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, kind INTEGER NOT NULL,"
              " ival INTEGER, fval REAL, sval TEXT)"))
      return fail(sqlite3_extended_errcode(db));
  }
  rc = loadInto(db, loaded);
  if (rc != SQLITE_DONE && readOnly && noTable(db, rc)) rc = SQLITE_DONE;  // never held a store
  if (rc != SQLITE_DONE) return fail(rc);
  sqlite3_busy_timeout(db, kFrameWaitMs);
  db_ = db;
  if (readOnly) {
    mode_ = Mode::NotKept;
    if (log_) log_->error("preferences: " + path_ + " is read-only; progress made from now on is not kept");
  } else {
    mode_ = Mode::Writable;
  }
  return OpenResult::Ok;
}

// The store could not be opened for writing: its saved progress is still read, read-only, or as
// immutable when no WAL beside it holds newer saves.
void Preferences::readFallback() {
  const std::string why = openWhy_;
  const bool walHasSaves = hasContent(path_ + "-wal");
  Values loaded;
  int rc = readOnlyInto(uriOf(path_, "mode=ro"), loaded);
  bool stale = false;
  if (rc != SQLITE_DONE && !isBusy(rc)) {
    loaded.clear();
    rc = readOnlyInto(uriOf(path_, "immutable=1"), loaded);
    stale = walHasSaves;
  }
  mode_ = Mode::NotKept;
  if (rc != SQLITE_DONE) {
    if (log_) {
      log_->error("preferences: could not open " + path_ + " (" + why + ")");
      log_->error("preferences: running without a saved store; progress made from now on is not kept");
    }
    return;
  }
  values_ = std::move(loaded);
  if (stale) {
    // Progress made from older saves must never overwrite the newer ones later.
    if (log_)
      log_->error("preferences: " + path_ + " cannot be written (" + why + ") and its newest saves (in " + path_ +
                  "-wal) could not be read; playing from the saves before them, and progress made from now on is "
                  "not kept");
  } else if (!mayWrite(path_)) {
    if (log_)
      log_->error("preferences: " + path_ + " cannot be written (" + why +
                  "): its folder is read-only; saved progress was read, progress made from now on is not kept");
  } else {
    mode_ = Mode::WaitingForRoom;
    retryIn_ = kRetryEvery;
    if (log_)
      log_->error("preferences: " + path_ + " cannot be written now (" + why +
                  "); saved progress was read, and this run's changes are kept in memory and saved once it can be");
  }
}

std::unique_ptr<Preferences> Preferences::openFile(const std::string& path, Log* log) {
  // A file-size limit would end the game at the first write past it; ignored, such a write fails
  // like one to a full disk and the save says so.
  static std::once_flag quietSizeLimit;
  std::call_once(quietSizeLimit, [] { std::signal(SIGXFSZ, SIG_IGN); });
  auto p = std::unique_ptr<Preferences>(new Preferences());
  p->path_ = path;
  p->log_ = log;
  p->mode_ = Mode::NotKept;
  for (int attempt = 0; attempt < 2; ++attempt) {
    Values loaded;
    OpenResult r = p->openDb(kOpenWaitMs, loaded);
    if (r == OpenResult::Ok) {
      p->values_ = std::move(loaded);
      return p;
    }
    if (r == OpenResult::Held) {
      // What this run makes starts from a fresh game: it must never overwrite the real progress.
      if (log)
        log->error("preferences: " + path + " is held by another program for more than " +
                   std::to_string(kOpenWaitMs / 1000) + " s (" + p->openWhy_ +
                   "); playing on without it, and nothing of this run is written into it");
      return p;
    }
    if (r == OpenResult::Unwritable) {
      p->readFallback();
      return p;
    }
    // A damaged store must not stop the game: keep it aside, byte for byte, and begin again.
    std::error_code ec;
    std::string aside = freeAsideName(path);
    std::filesystem::rename(path, aside, ec);
    if (ec) {
      if (log)
        log->error("preferences: " + path + " is damaged and could not be set aside (" + ec.message() +
                   "); it is left as it is");
      break;
    }
    std::error_code walEc;
    if (std::filesystem::exists(path + "-wal", walEc)) std::filesystem::rename(path + "-wal", aside + "-wal", walEc);
    std::filesystem::remove(path + "-shm", walEc);
    if (log) log->error("preferences: " + path + " is damaged, starting a fresh store (old one kept as " + aside + ")");
  }
  if (log) log->error("preferences: running without a saved store; progress made from now on is not kept");
  return p;
}

Preferences::~Preferences() {
  if (!dirty_.empty() || clearAll_) {
    if (mode_ == Mode::WaitingForRoom) tryWritableAgain(kExitWaitMs);
    if (db_ && mode_ == Mode::Writable) {
      sqlite3_busy_timeout(DB(db_), kExitWaitMs);
      write();
    }
  }
  sayUnsaved();
  if (db_) sqlite3_close(DB(db_));
}

// Every change that never reached the disk, by key, once, at exit.
void Preferences::sayUnsaved() {
  if (mode_ == Mode::Memory || !log_ || (dirty_.empty() && !clearAll_)) return;
  std::string keys;
  size_t listed = 0;
  for (auto& [key, _] : dirty_) {
    if (listed++ == 100) {
      keys += " and " + std::to_string(dirty_.size() - 100) + " more";
      break;
    }
    keys += (keys.empty() ? "" : ", ") + key;
  }
  if (clearAll_) keys = "the erasing of every saved value" + std::string(keys.empty() ? "" : "; ") + keys;
  log_->error("preferences: not saved to " + path_ + ": " + keys);
}

// A store that could not be written (a full disk) is opened for writing again; once it is, what
// the run changed goes in over what the store holds.
bool Preferences::tryWritableAgain(int waitMs) {
  Values loaded;
  if (openDb(waitMs, loaded) != OpenResult::Ok) {
    mode_ = Mode::WaitingForRoom;
    return false;
  }
  if (mode_ != Mode::Writable) return false;  // it came back read-only
  if (!clearAll_)
    for (auto& [key, v] : loaded)
      if (!dirty_.count(key)) values_[key] = std::move(v);
  if (log_) log_->info("preferences: " + path_ + " can be written again; saving this run's changes");
  return true;
}

int Preferences::getInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto* v = std::get_if<int>(&it->second)) return *v;
  return fallback;
}

float Preferences::getFloat(const std::string& key, float fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto* v = std::get_if<float>(&it->second)) return *v;
  return fallback;
}

std::string Preferences::getString(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto* v = std::get_if<std::string>(&it->second)) return *v;
  return fallback;
}

void Preferences::setInt(const std::string& key, int v) {
  values_[key] = v;
  markDirty(key);
}
void Preferences::setFloat(const std::string& key, float v) {
  values_[key] = v;
  markDirty(key);
}
void Preferences::setString(const std::string& key, const std::string& v) {
  values_[key] = v;
  markDirty(key);
}
bool Preferences::hasKey(const std::string& key) const { return values_.count(key) > 0; }

void Preferences::deleteKey(const std::string& key) {
  if (values_.erase(key)) markDirty(key);
}

void Preferences::deleteAll() {
  values_.clear();
  dirty_.clear();
  clearAll_ = true;
}

bool Preferences::flush() {
  if (mode_ == Mode::Memory) {
    dirty_.clear();
    clearAll_ = false;
    return true;
  }
  if (dirty_.empty() && !clearAll_) return true;
  if (mode_ == Mode::NotKept) return false;  // said at open; the keys are named at exit
  if (mode_ == Mode::WaitingForRoom) {
    if (--retryIn_ > 0) return false;
    retryIn_ = kRetryEvery;
    if (!tryWritableAgain(kFrameWaitMs)) return false;
  }
  return write();
}

bool Preferences::write() {
  sqlite3* db = DB(db_);
  if (!exec(db, "BEGIN IMMEDIATE")) {
    if (log_ && !saveFailing_) log_->error(std::string("preferences: could not begin a save: ") + sqlite3_errmsg(db));
    saveFailing_ = true;
    return false;
  }
  bool ok = true;
  if (clearAll_) ok = exec(db, "DELETE FROM prefs");
  sqlite3_stmt* put = nullptr;
  sqlite3_stmt* del = nullptr;
  ok = ok && sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, kind, ival, fval, sval) VALUES (?, ?, ?, ?, ?)",
                                -1, &put, nullptr) == SQLITE_OK;
  ok = ok && sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key = ?", -1, &del, nullptr) == SQLITE_OK;
  for (auto& [key, _] : dirty_) {
    if (!ok) break;
    auto it = values_.find(key);
    if (it == values_.end()) {
      sqlite3_bind_text(del, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      ok = sqlite3_step(del) == SQLITE_DONE;
      sqlite3_reset(del);
      continue;
    }
    sqlite3_bind_text(put, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_null(put, 3);
    sqlite3_bind_null(put, 4);
    sqlite3_bind_null(put, 5);
    if (auto* i = std::get_if<int>(&it->second)) {
      sqlite3_bind_int(put, 2, kInt);
      sqlite3_bind_int64(put, 3, *i);
    } else if (auto* f = std::get_if<float>(&it->second)) {
      sqlite3_bind_int(put, 2, kFloat);
      sqlite3_bind_double(put, 4, *f);
    } else {
      sqlite3_bind_int(put, 2, kString);
      sqlite3_bind_text(put, 5, std::get<std::string>(it->second).c_str(), -1, SQLITE_TRANSIENT);
    }
    ok = sqlite3_step(put) == SQLITE_DONE;
    sqlite3_reset(put);
  }
  if (put) sqlite3_finalize(put);
  if (del) sqlite3_finalize(del);
  if (ok && exec(db, "COMMIT")) {
    dirty_.clear();
    clearAll_ = false;
    if (saveFailing_ && log_) log_->info("preferences: saving again");
    saveFailing_ = false;
    return true;
  }
  // Said once until a save goes through again, not every frame.
  if (log_ && !saveFailing_) log_->error(std::string("preferences: save failed: ") + sqlite3_errmsg(db));
  saveFailing_ = true;
  exec(db, "ROLLBACK");
  return false;  // the changes stay pending and go with the next frame's save
}

}  // namespace tv
