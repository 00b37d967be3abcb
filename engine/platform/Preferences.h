#pragma once
// The key-value store of progress and settings. Typed values; a missing key, or a key of
// another type, gives the default (0, 0.0 or ""). Changes reach disk in one transaction at the end
// of each frame and at exit, so a crash loses at most one frame and never corrupts the store.
// Whatever the machine does (a full disk, a read-only folder, a file-size limit, another program
// holding the store), the saved progress is read if it can be at all, play goes on, nothing on
// disk is lost, and what could not be saved is named in the log at exit.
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
  // SQLite file. A damaged one (not a database, failing its integrity check, or a prefs table
  // without its columns) is set aside byte for byte and a fresh store begins. One another program
  // holds is waited for up to 10 s; still held, play goes on without it and nothing of this run is
  // written into it. One that cannot be written (a full disk) is read read-only, and the run's
  // changes wait in memory until it can be; a read-only file or folder is read and not written.
  // When no store can be had, play goes on in memory (said in the log).
  static std::unique_ptr<Preferences> openFile(const std::string& path, Log* log = nullptr);
  // Saves what is pending, waiting up to 5 s for another program's lock, then names in the log
  // every change that could not be saved.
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

  // Writes pending changes (the engine calls this at the end of each frame). False while they
  // stay pending (a save failed, the store cannot be written now, or is not written this run).
  bool flush();
  // Changes reach the disk now (false in memory, or while the store cannot be written).
  bool persistent() const { return db_ != nullptr; }
  const std::string& path() const { return path_; }

 private:
  using Value = std::variant<int, float, std::string>;
  using Values = std::map<std::string, Value>;
  Preferences() = default;
  // Memory: never on disk (tests). Writable: saved each frame. WaitingForRoom: read, but not
  // writable now; tried again every so often. NotKept: this run writes nothing into the store.
  enum class Mode { Memory, Writable, WaitingForRoom, NotKept };
  // Unwritable: no damage, no other program, but it cannot be opened for writing (a full disk,
  // a read-only folder, an I/O error); Held: another program kept it locked past the wait.
  enum class OpenResult { Ok, Damaged, Held, Unwritable };
  OpenResult openDb(int waitMs, Values& loaded);
  void readFallback();
  bool tryWritableAgain(int waitMs);
  bool write();
  void sayUnsaved();
  void markDirty(const std::string& key) { dirty_[key] = true; }

  Values values_;
  std::map<std::string, bool> dirty_;
  bool clearAll_ = false;
  void* db_ = nullptr;  // sqlite3*
  Mode mode_ = Mode::Memory;
  bool saveFailing_ = false;
  int retryIn_ = 0;
  std::string openWhy_;  // what the last failed open said
  std::string path_;
  Log* log_ = nullptr;
};

}  // namespace tv
