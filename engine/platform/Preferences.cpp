#include "engine/platform/Preferences.h"

#include <sqlite3.h>

#include <filesystem>

#include "engine/core/Log.h"

namespace tv {

namespace {
sqlite3* DB(void* p) { return static_cast<sqlite3*>(p); }
enum Kind { kInt = 0, kFloat = 1, kString = 2 };

bool exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
}  // namespace

std::unique_ptr<Preferences> Preferences::openMemory() { return std::unique_ptr<Preferences>(new Preferences()); }

namespace {
// Damage, as opposed to a store another program holds for a moment (busy, locked) or a folder
// we may not write: only damage sets a store aside.
bool isDamage(int rc) {
  rc &= 0xff;
  return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

// A name beside the store that no earlier damaged copy holds.
std::string freeAsideName(const std::string& path) {
  std::string aside = path + ".damaged";
  std::error_code ec;
  for (int i = 2; std::filesystem::exists(aside, ec) && i < 100; ++i) aside = path + ".damaged." + std::to_string(i);
  return aside;
}
}  // namespace

Preferences::OpenResult Preferences::openDb() {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  auto fail = [&](int code) {
    std::string why = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    if (db) sqlite3_close(db);
    db_ = nullptr;
    if (isDamage(code)) return OpenResult::Damaged;
    if (log_) log_->error("preferences: could not open " + path_ + " (" + why + ")");
    return OpenResult::Unavailable;
  };
  if (rc != SQLITE_OK) return fail(rc);
  db_ = db;
  // A backup or a sqlite3 shell may hold the store for a moment: wait for it rather than fail.
  sqlite3_busy_timeout(db, 2000);
  sqlite3_stmt* st = nullptr;
  rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr);
  if (rc != SQLITE_OK) return fail(sqlite3_extended_errcode(db));
  rc = sqlite3_step(st);
  bool healthy = rc == SQLITE_ROW && sqlite3_column_text(st, 0) &&
                 std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
  sqlite3_finalize(st);
  if (rc == SQLITE_ROW && !healthy) {
    if (log_) log_->error("preferences: " + path_ + " fails its integrity check");
    sqlite3_close(db);
    db_ = nullptr;
    return OpenResult::Damaged;
  }
  if (rc != SQLITE_ROW) {
    if (isDamage(sqlite3_extended_errcode(db))) return fail(sqlite3_extended_errcode(db));
    if (log_)
      log_->warn("preferences: " + path_ + " could not be checked (" + sqlite3_errmsg(db) + "); reading it as is");
  }
  readOnly_ = sqlite3_db_readonly(db, "main") == 1;
  if (readOnly_) {
    if (log_) log_->error("preferences: " + path_ + " is read-only; progress made from now on is not kept");
  } else {
    if (!exec(db, "PRAGMA journal_mode=WAL")) {
      if (isDamage(sqlite3_extended_errcode(db))) return fail(sqlite3_extended_errcode(db));
      // Busy is not damage: the store keeps its journal until the other program lets go.
      if (log_)
        log_->warn("preferences: " + path_ + " is held by another program (" + sqlite3_errmsg(db) +
                   "); reading it without switching its journal");
    }
    exec(db, "PRAGMA synchronous=NORMAL");
    if (!exec(db,
              "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, kind INTEGER NOT NULL,"
              " ival INTEGER, fval REAL, sval TEXT)") &&
        isDamage(sqlite3_extended_errcode(db)))
      return fail(sqlite3_extended_errcode(db));
  }
  rc = load();
  // A read-only file that never held a store (no table) reads as empty.
  if (rc != SQLITE_DONE && readOnly_ && (rc & 0xff) == SQLITE_ERROR) rc = SQLITE_DONE;
  if (rc != SQLITE_DONE) {
    values_.clear();
    return fail(rc == SQLITE_OK ? sqlite3_extended_errcode(db) : rc);
  }
  // Each frame's save may wait a little for a reader, never seconds: a save that cannot go
  // now goes with a later frame.
  sqlite3_busy_timeout(db, 50);
  return OpenResult::Ok;
}

std::unique_ptr<Preferences> Preferences::openFile(const std::string& path, Log* log) {
  auto p = std::unique_ptr<Preferences>(new Preferences());
  p->path_ = path;
  p->log_ = log;
  for (int attempt = 0; attempt < 2; ++attempt) {
    OpenResult r = p->openDb();
    if (r == OpenResult::Ok) return p;
    if (r == OpenResult::Unavailable) break;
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
  flush();
  if (db_) sqlite3_close(DB(db_));
}

int Preferences::load() {
  sqlite3_stmt* st = nullptr;
  int prc = sqlite3_prepare_v2(DB(db_), "SELECT key, kind, ival, fval, sval FROM prefs", -1, &st, nullptr);
  if (prc != SQLITE_OK) return sqlite3_extended_errcode(DB(db_));
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    const unsigned char* k = sqlite3_column_text(st, 0);
    if (!k) continue;
    std::string key(reinterpret_cast<const char*>(k));
    switch (sqlite3_column_int(st, 1)) {
      case kInt:
        values_[key] = static_cast<int>(sqlite3_column_int64(st, 2));
        break;
      case kFloat:
        values_[key] = static_cast<float>(sqlite3_column_double(st, 3));
        break;
      default: {
        const unsigned char* s = sqlite3_column_text(st, 4);
        values_[key] = std::string(s ? reinterpret_cast<const char*>(s) : "");
      }
    }
  }
  sqlite3_finalize(st);
  return rc;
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
  if (!db_ || readOnly_) {  // said once, at open
    dirty_.clear();
    clearAll_ = false;
    return true;
  }
  if (dirty_.empty() && !clearAll_) return true;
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
