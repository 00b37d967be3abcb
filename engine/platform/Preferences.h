#pragma once
// The key-value store of progress and settings. Typed values; a missing key, or a key of
// another type, gives the default (0, 0.0 or ""). Changes reach disk in one transaction at the end
// of each frame and at exit, so a crash loses at most one frame and never corrupts the store.
#include <map>
#include <memory>
#include <string>
#include <variant>

namespace tv {

class Log;

class Preferences {
 public:
  // Kept in memory only (tests).
  static std::unique_ptr<Preferences> openMemory();
  // SQLite file. A damaged one (not a database, or failing its integrity check) is set aside
  // byte for byte and a fresh store begins; a busy one is waited for and read; a read-only one is
  // read and not written; when no store can be had, play goes on in memory (said in the log).
  static std::unique_ptr<Preferences> openFile(const std::string& path, Log* log = nullptr);
  ~Preferences();

  int getInt(const std::string& key, int fallback = 0) const;
  float getFloat(const std::string& key, float fallback = 0.0f) const;
  std::string getString(const std::string& key, const std::string& fallback = "") const;
  void setInt(const std::string& key, int v);
  void setFloat(const std::string& key, float v);
  void setString(const std::string& key, const std::string& v);
  bool hasKey(const std::string& key) const;
  void deleteKey(const std::string& key);
  void deleteAll();
  size_t size() const { return values_.size(); }

  // Writes pending changes (the engine calls this at the end of each frame).
  bool flush();
  bool persistent() const { return db_ != nullptr; }
  const std::string& path() const { return path_; }

 private:
  using Value = std::variant<int, float, std::string>;
  Preferences() = default;
  enum class OpenResult { Ok, Damaged, Unavailable };
  OpenResult openDb();
  int load();  // SQLITE_DONE when every row was read
  void markDirty(const std::string& key) { dirty_[key] = true; }

  std::map<std::string, Value> values_;
  std::map<std::string, bool> dirty_;
  bool clearAll_ = false;
  void* db_ = nullptr;  // sqlite3*
  bool readOnly_ = false;
  bool saveFailing_ = false;
  std::string path_;
  Log* log_ = nullptr;
};

}  // namespace tv
