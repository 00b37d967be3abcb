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

std::unique_ptr<Preferences> Preferences::openFile(const std::string& path, Log* log) {
  auto p = std::unique_ptr<Preferences>(new Preferences());
  p->path_ = path;
  p->log_ = log;
  for (int attempt = 0; attempt < 2; ++attempt) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK) {
      p->db_ = db;
      exec(db, "PRAGMA busy_timeout=2000");
      bool ok = exec(db, "PRAGMA journal_mode=WAL") && exec(db, "PRAGMA synchronous=NORMAL") &&
                exec(db,
                     "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, kind INTEGER NOT NULL,"
                     " ival INTEGER, fval REAL, sval TEXT)") &&
                p->load();
      if (ok) return p;
      sqlite3_close(db);
      p->db_ = nullptr;
    } else if (db) {
      sqlite3_close(db);
    }
    // A damaged store must not stop the game: keep it aside for inspection and begin again.
    std::error_code ec;
    std::string aside = path + ".damaged";
    std::filesystem::rename(path, aside, ec);
    std::filesystem::remove(path + "-wal", ec);
    std::filesystem::remove(path + "-shm", ec);
    if (log)
      log->error("preferences: could not open " + path + ", starting a fresh store (old one kept as " + aside + ")");
  }
  if (log) log->error("preferences: running without a saved store");
  return p;
}

Preferences::~Preferences() {
  flush();
  if (db_) sqlite3_close(DB(db_));
}

bool Preferences::load() {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(DB(db_), "SELECT key, kind, ival, fval, sval FROM prefs", -1, &st, nullptr) != SQLITE_OK)
    return false;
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
  return rc == SQLITE_DONE;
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
  if (!db_) {
    dirty_.clear();
    clearAll_ = false;
    return true;
  }
  if (dirty_.empty() && !clearAll_) return true;
  sqlite3* db = DB(db_);
  if (!exec(db, "BEGIN IMMEDIATE")) {
    if (log_) log_->error(std::string("preferences: could not begin a save: ") + sqlite3_errmsg(db));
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
    return true;
  }
  if (log_) log_->error(std::string("preferences: save failed: ") + sqlite3_errmsg(db));
  exec(db, "ROLLBACK");
  return false;  // the changes stay pending and go with the next frame's save
}

}  // namespace tv
