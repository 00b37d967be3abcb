// The store under the faults of a real machine, made by a file layer of our own between SQLite
// and the disk: an I/O error, a full disk, a busy lock at the Nth call, a read-only folder, and
// a clock that only moves when SQLite sleeps, so waits of seconds take none. Every fault is
// walked through every store call the game makes (open, read, begin, write, commit, checkpoint
// at exit) and the store must come out sound, with nothing on disk lost and every change either
// saved or named in the log.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Resources.h"
#include "support/Paths.h"

using namespace tv;
namespace fs = std::filesystem;

namespace {

enum class Fault { None, IoError, DiskFull, Busy, ReadOnlyFolder };
const char* name(Fault f) {
  switch (f) {
    case Fault::IoError:
      return "I/O error";
    case Fault::DiskFull:
      return "full disk";
    case Fault::Busy:
      return "busy lock";
    case Fault::ReadOnlyFolder:
      return "read-only folder";
    default:
      return "none";
  }
}

// The default file layer while it lives; the real one underneath does the work.
class FaultyFiles {
 public:
  Fault fault = Fault::None;
  int at = 0;               // the Nth call this fault can meet fails (1-based; 0: none)
  bool persist = false;     // and every such call after it
  int64_t busyUntilUs = 0;  // Busy without `at`: another program holds the store until the clock reaches this
  int calls = 0, injected = 0;
  int64_t clockUs = 0;  // moves only by SQLite's sleeps

  FaultyFiles() {
    sqlite3_initialize();
    real_ = sqlite3_vfs_find(nullptr);
    self_ = this;
    std::memset(&vfs_, 0, sizeof vfs_);
    vfs_.iVersion = 2;
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.mxPathname = real_->mxPathname;
    vfs_.zName = "faulty";
    vfs_.xOpen = &FaultyFiles::open;
    vfs_.xDelete = [](sqlite3_vfs*, const char* p, int sync) {
      if (self_->fault == Fault::ReadOnlyFolder) return SQLITE_IOERR_DELETE;
      return self_->real_->xDelete(self_->real_, p, sync);
    };
    vfs_.xAccess = [](sqlite3_vfs*, const char* p, int flags, int* out) {
      if (self_->fault == Fault::ReadOnlyFolder && flags == SQLITE_ACCESS_READWRITE) {
        *out = 0;
        return SQLITE_OK;
      }
      return self_->real_->xAccess(self_->real_, p, flags, out);
    };
    vfs_.xFullPathname = [](sqlite3_vfs*, const char* p, int n, char* out) {
      return self_->real_->xFullPathname(self_->real_, p, n, out);
    };
    vfs_.xDlOpen = [](sqlite3_vfs*, const char* p) { return self_->real_->xDlOpen(self_->real_, p); };
    vfs_.xDlError = [](sqlite3_vfs*, int n, char* out) { self_->real_->xDlError(self_->real_, n, out); };
    vfs_.xDlSym = [](sqlite3_vfs*, void* h, const char* s) { return self_->real_->xDlSym(self_->real_, h, s); };
    vfs_.xDlClose = [](sqlite3_vfs*, void* h) { self_->real_->xDlClose(self_->real_, h); };
    vfs_.xRandomness = [](sqlite3_vfs*, int n, char* out) { return self_->real_->xRandomness(self_->real_, n, out); };
    vfs_.xSleep = [](sqlite3_vfs*, int us) {
      self_->clockUs += us;
      return us;
    };
    vfs_.xCurrentTime = [](sqlite3_vfs*, double* t) { return self_->real_->xCurrentTime(self_->real_, t); };
    vfs_.xGetLastError = [](sqlite3_vfs*, int n, char* out) {
      return self_->real_->xGetLastError(self_->real_, n, out);
    };
    vfs_.xCurrentTimeInt64 = [](sqlite3_vfs*, sqlite3_int64* t) {
      return self_->real_->xCurrentTimeInt64(self_->real_, t);
    };
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~FaultyFiles() {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(real_, 1);
    self_ = nullptr;
  }
  void clear() {
    fault = Fault::None;
    at = 0;
    busyUntilUs = 0;
  }

 private:
  struct File {
    sqlite3_file base;
    sqlite3_file* real;
    std::string path;
  };
  static File* F(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
  static sqlite3_file* R(sqlite3_file* f) { return F(f)->real; }

  // Whether this call, one the current fault can meet, fails.
  static bool hit(Fault f) {
    FaultyFiles& s = *self_;
    if (s.fault != f) return false;
    if (f == Fault::Busy && s.busyUntilUs > 0) return s.clockUs < s.busyUntilUs;
    ++s.calls;
    bool fail = s.at > 0 && (s.calls == s.at || (s.persist && s.calls > s.at));
    if (fail) ++s.injected;
    return fail;
  }

  static int open(sqlite3_vfs*, const char* path, sqlite3_file* file, int flags, int* outFlags) {
    File* f = F(file);
    new (&f->path) std::string(path ? path : "");
    f->real = reinterpret_cast<sqlite3_file*>(f + 1);
    f->base.pMethods = nullptr;
    const bool creates = (flags & SQLITE_OPEN_CREATE) && path && !fs::exists(path);
    if (hit(Fault::IoError) || (creates && hit(Fault::DiskFull)) ||
        (creates && self_->fault == Fault::ReadOnlyFolder)) {
      f->path.~basic_string();
      return SQLITE_CANTOPEN;
    }
    int rc = self_->real_->xOpen(self_->real_, path, f->real, flags, outFlags);
    if (rc != SQLITE_OK || !f->real->pMethods) {
      f->path.~basic_string();
      return rc;
    }
    f->base.pMethods = &wrapped();
    return SQLITE_OK;
  }

  static const sqlite3_io_methods& wrapped() {
    static sqlite3_io_methods m = [] {
      sqlite3_io_methods w{};
      w.iVersion = 2;
      w.xClose = [](sqlite3_file* f) {
        int rc = R(f)->pMethods->xClose(R(f));
        F(f)->path.~basic_string();
        return rc;
      };
      w.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
        if (hit(Fault::IoError)) return SQLITE_IOERR_READ;
        return R(f)->pMethods->xRead(R(f), b, n, o);
      };
      w.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
        if (hit(Fault::IoError)) return SQLITE_IOERR_WRITE;
        if (hit(Fault::DiskFull)) return SQLITE_FULL;
        return R(f)->pMethods->xWrite(R(f), b, n, o);
      };
      w.xTruncate = [](sqlite3_file* f, sqlite3_int64 n) {
        if (hit(Fault::IoError)) return SQLITE_IOERR_TRUNCATE;
        return R(f)->pMethods->xTruncate(R(f), n);
      };
      w.xSync = [](sqlite3_file* f, int flags) {
        if (hit(Fault::IoError)) return SQLITE_IOERR_FSYNC;
        return R(f)->pMethods->xSync(R(f), flags);
      };
      w.xFileSize = [](sqlite3_file* f, sqlite3_int64* n) {
        if (hit(Fault::IoError)) return SQLITE_IOERR_FSTAT;
        return R(f)->pMethods->xFileSize(R(f), n);
      };
      w.xLock = [](sqlite3_file* f, int level) {
        if (hit(Fault::Busy)) return SQLITE_BUSY;
        return R(f)->pMethods->xLock(R(f), level);
      };
      w.xUnlock = [](sqlite3_file* f, int level) { return R(f)->pMethods->xUnlock(R(f), level); };
      w.xCheckReservedLock = [](sqlite3_file* f, int* out) { return R(f)->pMethods->xCheckReservedLock(R(f), out); };
      w.xFileControl = [](sqlite3_file* f, int op, void* arg) { return R(f)->pMethods->xFileControl(R(f), op, arg); };
      w.xSectorSize = [](sqlite3_file* f) { return R(f)->pMethods->xSectorSize(R(f)); };
      w.xDeviceCharacteristics = [](sqlite3_file* f) { return R(f)->pMethods->xDeviceCharacteristics(R(f)); };
      w.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
        if (self_->fault == Fault::ReadOnlyFolder && !fs::exists(F(f)->path + "-shm")) return SQLITE_CANTOPEN;
        if (hit(Fault::IoError)) return SQLITE_IOERR_SHMMAP;
        if (extend && hit(Fault::DiskFull)) return SQLITE_IOERR_SHMSIZE;
        return R(f)->pMethods->xShmMap(R(f), page, size, extend, out);
      };
      w.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
        // Another program holding the store for a while holds its file lock and the WAL's write
        // lock (slot 0); readers of a WAL are never stopped by a writer.
        const bool holdable = self_->busyUntilUs == 0 || (offset == 0 && (flags & SQLITE_SHM_EXCLUSIVE));
        if ((flags & SQLITE_SHM_LOCK) && holdable && hit(Fault::Busy)) return SQLITE_BUSY;
        return R(f)->pMethods->xShmLock(R(f), offset, n, flags);
      };
      w.xShmBarrier = [](sqlite3_file* f) { R(f)->pMethods->xShmBarrier(R(f)); };
      w.xShmUnmap = [](sqlite3_file* f, int del) { return R(f)->pMethods->xShmUnmap(R(f), del); };
      return w;
    }();
    return m;
  }

  static inline FaultyFiles* self_ = nullptr;
  sqlite3_vfs* real_ = nullptr;
  sqlite3_vfs vfs_;
};

std::string freshStore(const std::string& dir, const std::string& name) {
  const std::string p = dir + "/" + name;
  for (const char* end : {"", "-wal", "-shm", ".damaged"}) fs::remove(p + end);
  return p;
}

constexpr int kOld = 8;  // saved progress: "old_0" = 100 .. "old_7" = 107

// A store as a player's earlier run left it.
void seed(const std::string& path) {
  auto p = Preferences::openFile(path);
  for (int i = 0; i < kOld; ++i) p->setInt("old_" + std::to_string(i), 100 + i);
  p->setString("name", "MIRA");
}

// A fresh folder holding such a store.
std::string seededStore(const std::string& folder) {
  const std::string path = freshStore(test::scratchDir(folder), "prefs.sqlite");
  seed(path);
  return path;
}

bool sound(const std::string& path) {
  sqlite3* db = nullptr;
  bool ok = false;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      ok = std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return ok;
}

std::string joined(const Log& log) {
  std::string all;
  for (const std::string& l : log.lines()) all += "\n  " + l;
  return all;
}

// The line that names what was not saved, or "".
std::string unsavedLine(const Log& log) {
  for (const std::string& l : log.lines())
    if (l.find("not saved to") != std::string::npos) return l;
  return "";
}

// What the game does with its store in one run: open and read at start, changes saved at the
// ends of frames (one deleting a key), then, when `roomAfter` is set, the fault goes away
// (room on the disk, the lock let go) and frames go on, and the run ends (the last save and the
// checkpoint of closing).
struct GameRun {
  bool readProgress = false;
};
GameRun play(const std::string& path, Log& log, FaultyFiles& files, bool roomAfter) {
  GameRun r;
  auto p = Preferences::openFile(path, &log);
  r.readProgress = p->getInt("old_0") == 100 && p->getInt("old_7") == 107 && p->getString("name") == "MIRA";
  p->setInt("new_a", 1);
  p->flush();
  p->setString("new_b", "x");
  p->deleteKey("old_3");
  p->flush();
  if (roomAfter) files.clear();
  for (int i = 0; i < 61; ++i) p->flush();
  EXPECT_EQ(p->getInt("new_a"), 1) << "play goes on with what the run set";
  p.reset();
  return r;
}

// After the run, with no fault left: the store is sound, nothing it held before is lost, and
// each change of the run is on disk or named in the log.
void checkAfter(const std::string& path, const Log& log, const std::string& what, bool readProgress = true) {
  SCOPED_TRACE(what + joined(log));
  ASSERT_TRUE(sound(path));
  Log quiet;
  quiet.setEcho(false);
  auto q = Preferences::openFile(path, &quiet);
  for (int i = 0; i < kOld; ++i)
    if (i != 3) {
      EXPECT_EQ(q->getInt("old_" + std::to_string(i)), 100 + i) << i;
    }
  EXPECT_EQ(q->getString("name"), "MIRA");
  const std::string unsaved = unsavedLine(log);
  auto savedOrNamed = [&](const std::string& key, bool saved) {
    EXPECT_TRUE(saved || unsaved.find(key) != std::string::npos) << key << " neither saved nor named: " << unsaved;
  };
  savedOrNamed("new_a", q->getInt("new_a") == 1);
  savedOrNamed("new_b", q->getString("new_b") == "x");
  // A run that could not read the store never saw the key it deletes.
  if (readProgress) savedOrNamed("old_3", !q->hasKey("old_3"));
  if (q->hasKey("old_3")) {
    EXPECT_EQ(q->getInt("old_3"), 103);
  }
  EXPECT_FALSE(fs::exists(path + ".damaged")) << "no fault of the machine is damage";
}

}  // namespace

TEST(StoreFaults, EveryCallOfEveryRunMeetsEachFaultAndTheStoreKeepsEverything) {
  const std::string dir = test::scratchDir("store-faults");
  const std::string pristine = freshStore(dir, "pristine.sqlite");
  seed(pristine);
  const std::string path = dir + "/prefs.sqlite";
  struct Mode {
    const char* what;
    bool persist, roomAfter;
  };
  const Mode modes[] = {{"once", false, false}, {"until room", true, true}, {"to the end", true, false}};
  int walked = 0;
  for (Fault fault : {Fault::IoError, Fault::DiskFull, Fault::Busy}) {
    // How many calls of the run this fault could meet.
    int total = 0;
    {
      freshStore(dir, "prefs.sqlite");
      fs::copy_file(pristine, path);
      FaultyFiles files;
      files.fault = fault;
      Log log;
      log.setEcho(false);
      play(path, log, files, false);
      total = files.calls;
    }
    ASSERT_GT(total, 3) << name(fault);
    for (const Mode& m : modes) {
      for (int n = 1; n <= total + 1; ++n) {
        const std::string what = std::string(name(fault)) + " " + m.what + " from call " + std::to_string(n);
        freshStore(dir, "prefs.sqlite");
        fs::copy_file(pristine, path);
        Log log;
        log.setEcho(false);
        GameRun r;
        {
          FaultyFiles files;
          files.fault = fault;
          files.at = n;
          files.persist = m.persist;
          r = play(path, log, files, m.roomAfter);
        }
        // A full disk or a moment's fault never hides the saved progress; a lasting I/O error
        // or lock may, and says so.
        if (fault == Fault::DiskFull || !m.persist)
          EXPECT_TRUE(r.readProgress) << what << joined(log);
        else
          EXPECT_TRUE(r.readProgress || log.contains("running without a saved store") ||
                      log.contains("held by another program"))
              << what;
        checkAfter(path, log, what, r.readProgress);
        if (m.roomAfter && fault == Fault::DiskFull) {
          EXPECT_TRUE(unsavedLine(log).empty()) << what << ": once there is room everything is saved";
        }
        ++walked;
      }
    }
  }
  EXPECT_GT(walked, 100);
}

TEST(StoreFaults, AFullDiskAtStartStillShowsTheSavedProgressAndSavesOnceThereIsRoom) {
  const std::string path = seededStore("store-full");
  Log log;
  log.setEcho(false);
  {
    FaultyFiles files;
    files.fault = Fault::DiskFull;
    files.at = 1;
    files.persist = true;
    auto p = Preferences::openFile(path, &log);
    EXPECT_EQ(p->getInt("old_5"), 105);
    EXPECT_FALSE(log.contains("running without a saved store"));
    EXPECT_TRUE(log.contains("cannot be written now"));
    p->setInt("combinedLoadPoint", 7);
    for (int i = 0; i < 120; ++i) EXPECT_FALSE(p->flush()) << "still full";
    files.clear();  // room again
    bool saved = false;
    for (int i = 0; i < 61 && !saved; ++i) saved = p->flush();
    EXPECT_TRUE(saved);
    EXPECT_TRUE(log.contains("can be written again"));
  }
  EXPECT_TRUE(unsavedLine(log).empty());
  EXPECT_EQ(Preferences::openFile(path)->getInt("combinedLoadPoint"), 7);
}

TEST(StoreFaults, NewerSavesInTheWalThatCannotBeReadAreNotOverwritten) {
  // The last run's saves still sit in the -wal (it was killed), and neither the -shm can be made
  // nor the folder written: the older saves are read, and nothing of this run goes over them.
  for (Fault fault : {Fault::DiskFull, Fault::ReadOnlyFolder}) {
    SCOPED_TRACE(name(fault));
    const std::string path = seededStore("store-wal");
    const std::string dir = fs::path(path).parent_path().string();
    {
      const std::string live = freshStore(dir, "live.sqlite");
      fs::copy_file(path, live);
      auto writer = Preferences::openFile(live);
      writer->setInt("old_1", 555);
      ASSERT_TRUE(writer->flush());
      // Copied while the writer still has it open: the saves are in the -wal only.
      fs::copy_file(live, path, fs::copy_options::overwrite_existing);
      fs::copy_file(live + "-wal", path + "-wal");
    }
    Log log;
    log.setEcho(false);
    {
      FaultyFiles files;
      files.fault = fault;
      files.at = 1;
      files.persist = true;
      auto p = Preferences::openFile(path, &log);
      EXPECT_EQ(p->getInt("old_0"), 100);
      EXPECT_TRUE(log.contains("newest saves")) << unsavedLine(log);
      p->setInt("old_1", 1);
      files.clear();
      for (int i = 0; i < 61; ++i) EXPECT_FALSE(p->flush());
    }
    EXPECT_NE(unsavedLine(log).find("old_1"), std::string::npos);
    EXPECT_EQ(Preferences::openFile(path)->getInt("old_1"), 555) << "the newer save is kept";
  }
}

TEST(StoreFaults, AReadOnlyFolderReadsTheProgressAndSaysItIsNotKept) {
  const std::string path = seededStore("store-ro");
  const std::string before = Resources::readFile(path).value_or("");
  Log log;
  log.setEcho(false);
  {
    FaultyFiles files;
    files.fault = Fault::ReadOnlyFolder;
    auto p = Preferences::openFile(path, &log);
    EXPECT_EQ(p->getInt("old_2"), 102);
    EXPECT_EQ(p->getString("name"), "MIRA");
    EXPECT_TRUE(
        log.contains("its folder is read-only; saved progress was read, progress made from now on is not kept"));
    EXPECT_FALSE(log.contains("running without a saved store"));
    p->setInt("tape_3", 1);
    for (int i = 0; i < 61; ++i) p->flush();
  }
  EXPECT_NE(unsavedLine(log).find("tape_3"), std::string::npos);
  EXPECT_TRUE(Resources::readFile(path).value_or("") == before) << "nothing on disk changes";
}

TEST(StoreFaults, AStoreHeldAtStartIsWaitedForTenSecondsAndAtExitFive) {
  // Another program holds the store; the clock moves only by SQLite's waits.
  struct Case {
    const char* what;
    int64_t heldAtStartUs, heldAtExitUs;
    bool read, saved;
  };
  const Case cases[] = {
      {"let go after 9 s at start", 9'000'000, 0, true, true},
      {"held past 10 s at start", 11'000'000, 0, false, false},
      {"let go after 4 s at exit", 0, 4'000'000, true, true},
      {"held past 5 s at exit", 0, 6'000'000, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = seededStore("store-held");
    Log log;
    log.setEcho(false);
    {
      FaultyFiles files;
      files.fault = Fault::Busy;
      files.busyUntilUs = c.heldAtStartUs;
      auto p = Preferences::openFile(path, &log);
      EXPECT_EQ(p->getInt("old_4") == 104, c.read);
      EXPECT_EQ(log.contains("held by another program for more than 10 s"), !c.read);
      files.busyUntilUs = 0;
      // A fresh game's values made while it was held never reach the store, even once it is free.
      p->setInt("combinedLoadPoint", 0);
      p->setInt("gems", 10);
      if (c.heldAtExitUs) files.busyUntilUs = files.clockUs + c.heldAtExitUs;
    }
    auto q = Preferences::openFile(path);
    EXPECT_EQ(q->getInt("gems") == 10, c.saved);
    EXPECT_EQ(q->getInt("old_4"), 104);
    const std::string unsaved = unsavedLine(log);
    EXPECT_EQ(unsaved.find("combinedLoadPoint, gems") != std::string::npos, !c.saved) << unsaved;
  }
}

TEST(StoreFaults, APrefsTableWithoutItsColumnsIsDamageButExtraColumnsAreNot) {
  struct Case {
    const char* what;
    const char* table;
    bool damaged;
  };
  const Case cases[] = {
      {"columns of another program", "CREATE TABLE prefs (key TEXT PRIMARY KEY, value TEXT)", true},
      {"one column missing", "CREATE TABLE prefs (key TEXT PRIMARY KEY, kind INTEGER, ival INTEGER, fval REAL)", true},
      {"an extra column",
       "CREATE TABLE prefs (key TEXT PRIMARY KEY, kind INTEGER, ival INTEGER, fval REAL, sval TEXT, note TEXT)", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string dir = test::scratchDir("store-columns");
    const std::string path = freshStore(dir, "prefs.sqlite");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, c.table, nullptr, nullptr, nullptr), SQLITE_OK);
    const char* row = c.damaged ? "INSERT INTO prefs (key) VALUES ('gems')"
                                : "INSERT INTO prefs (key, kind, ival) VALUES ('gems', 0, 30)";
    ASSERT_EQ(sqlite3_exec(db, row, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    const std::string bytes = Resources::readFile(path).value_or("");
    Log log;
    log.setEcho(false);
    {
      auto p = Preferences::openFile(path, &log);
      EXPECT_EQ(log.contains("starting a fresh store"), c.damaged);
      EXPECT_EQ(p->getInt("gems"), c.damaged ? 0 : 30);
      p->setInt("gems", 40);
      EXPECT_TRUE(p->flush()) << "saving works again";
    }
    EXPECT_FALSE(log.contains("no such column"));
    if (c.damaged) {
      EXPECT_TRUE(Resources::readFile(path + ".damaged").value_or("") == bytes) << "kept byte for byte";
    }
    EXPECT_EQ(Preferences::openFile(path)->getInt("gems"), 40);
  }
}

TEST(StoreFaults, AFileSizeLimitFailsTheSaveInsteadOfEndingTheGame) {
  const std::string path = seededStore("store-fsize");
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    Log log;
    log.setEcho(false);
    bool failed = false, played = false;
    {
      auto p = Preferences::openFile(path, &log);
      rlimit lim{};
      lim.rlim_cur = lim.rlim_max = 64 * 1024;
      setrlimit(RLIMIT_FSIZE, &lim);
      p->setString("big", std::string(1 << 20, 'x'));
      failed = !p->flush();
      p->setInt("old_0", 9);  // play goes on
      played = p->getInt("old_0") == 9;
      p->deleteKey("big");
    }
    _exit(failed && played && log.contains("save failed") ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(sound(path));
  auto q = Preferences::openFile(path);
  EXPECT_EQ(q->getInt("old_7"), 107);
  EXPECT_FALSE(q->hasKey("big"));
}
