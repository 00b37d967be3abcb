/*
 * Exercises the preference store through its public calls: typed reads with defaults, saving
 * across a reopen, and how opening copes with a killed writer, a file that is no database, a
 * locked file and a read-only one. The usual shape is that tempStore gives a clean path, a scoped
 * store writes and closes, and a second open of the same path shows what reached the disk. Scopes
 * therefore matter, since destroying a store saves what is pending. A Log handed to openFile shows
 * which recovery route was taken.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Resources.h"
#include "support/Paths.h"

using namespace tv;

namespace {
// The process id in the folder name keeps two test runs apart. The -wal and -shm files are
// SQLite's side files and go with the database, so no state from an earlier run is picked up.
std::string tempStore(const std::string& name) {
  std::string dir = tv::test::outPath("tovika-prefs-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::string p = dir + "/" + name;
  std::filesystem::remove(p);
  std::filesystem::remove(p + "-wal");
  std::filesystem::remove(p + "-shm");
  return p;
}
}  // namespace

TEST(Preferences, TypedValuesAndMisses) {
  auto p = Preferences::openMemory();
  EXPECT_EQ(p->getInt("missing"), 0);
  EXPECT_EQ(p->getFloat("missing"), 0.0f);
  EXPECT_EQ(p->getString("missing"), "");
  // The caller's default comes back on a miss; without one, as above, a miss gives the type's zero
  // or an empty string.
  EXPECT_EQ(p->getInt("missing", 7), 7);
  p->setInt("level", 4);
  p->setFloat("volume", 0.5f);
  p->setString("language", "TH");
  // A key of another type reads as missing.
  EXPECT_EQ(p->getFloat("level"), 0.0f);
  EXPECT_EQ(p->getString("level"), "");
  EXPECT_EQ(p->getInt("language"), 0);
  EXPECT_EQ(p->getInt("level"), 4);
  EXPECT_TRUE(p->hasKey("volume"));
  p->deleteKey("volume");
  EXPECT_FALSE(p->hasKey("volume"));
  p->deleteAll();
  EXPECT_FALSE(p->hasKey("level"));
  EXPECT_EQ(p->size(), 0u);
}

TEST(Preferences, PersistAcrossReopenWithDeletes) {
  std::string path = tempStore("reopen.sqlite");
  {
    auto p = Preferences::openFile(path);
    ASSERT_TRUE(p->persistent());
    p->setInt("a", 1);
    p->setFloat("b", 2.5f);
    // Pasted into SQL text, the quote and bracket would end the statement early. Reading the same
    // string back shows it was stored as plain data.
    p->setString("c", "x'); DROP TABLE prefs; --");
    p->setInt("gone", 9);
    ASSERT_TRUE(p->flush());
    // "gone" is already on disk after the flush, so the delete itself has to be saved on closing,
    // or the key would come back on the next open.
    p->deleteKey("gone");
  }  // closing saves what is pending
  {
    auto p = Preferences::openFile(path);
    EXPECT_EQ(p->getInt("a"), 1);
    EXPECT_FLOAT_EQ(p->getFloat("b"), 2.5f);
    EXPECT_EQ(p->getString("c"), "x'); DROP TABLE prefs; --");
    EXPECT_FALSE(p->hasKey("gone"));
    // The wipe and the new key are saved together, and their order counts: "a" must be gone while
    // "after" stays.
    p->deleteAll();
    p->setInt("after", 3);
  }
  auto p = Preferences::openFile(path);
  EXPECT_FALSE(p->hasKey("a"));
  EXPECT_EQ(p->getInt("after"), 3);
}

TEST(Preferences, EngineFlushesAtTheEndOfEachFrame) {
  // Only the folder of this path is used. Emptying engine-data means a 5 left by an earlier run
  // cannot pass the test.
  std::string dir = std::filesystem::path(tempStore("x")).parent_path() / "engine-data";
  std::filesystem::remove_all(dir);
  {
    EngineOptions o;
    o.memoryPreferences = false;
    o.dataDir = dir;
    Engine e(o);
    e.prefs().setInt("combinedLoadPoint", 5);
    e.frame(1.0f / 60.0f);
    // The engine is still alive here, so the value can only come from a save made during frame(),
    // not from closing the store.
    auto other = Preferences::openFile(dir + "/preferences.sqlite");
    EXPECT_EQ(other->getInt("combinedLoadPoint"), 5);
  }
}

TEST(Preferences, AKilledWriterNeverCorruptsTheStore) {
  std::string path = tempStore("killed.sqlite");
  {
    // This store is closed before the fork, because an open SQLite connection must not be carried
    // into a child process.
    auto p = Preferences::openFile(path);
    p->setInt("frame", 0);
    p->flush();
  }
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(ready[0]);
    // The writer: every "frame" changes many keys and commits them together.
    auto p = Preferences::openFile(path);
    for (int frame = 1;; ++frame) {
      for (int k = 0; k < 50; ++k) p->setInt("key" + std::to_string(k), frame);
      p->setInt("frame", frame);
      p->flush();
      // The byte goes out after the flush of frame 20, which is why the parent may later demand a
      // frame of at least 20.
      if (frame == 20) {
        // Tell the parent we are well under way, then keep writing until killed.
        char c = 1;
        if (write(ready[1], &c, 1) != 1) _exit(1);
      }
    }
  }
  // Once the writer is under way, kill it wherever it is.
  close(ready[1]);
  char c = 0;
  // The parent has closed its own write end, so a child that dies early makes read return 0 and
  // fail here instead of blocking forever.
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  close(ready[0]);
  kill(pid, SIGKILL);
  int status = 0;
  // Waiting for the child to end means its file locks are released before the store is reopened.
  waitpid(pid, &status, 0);

  auto p = Preferences::openFile(path);
  ASSERT_TRUE(p->persistent());
  int frame = p->getInt("frame");
  EXPECT_GE(frame, 20);
  // Every key comes from the same committed frame: no half-written frame is visible.
  for (int k = 0; k < 50; ++k) EXPECT_EQ(p->getInt("key" + std::to_string(k)), frame) << k;
}

TEST(Preferences, ADamagedFileIsSetAsideAndPlayGoesOn) {
  std::string path = tempStore("damaged.sqlite");
  {
    FILE* f = fopen(path.c_str(), "w");
    fputs("this is not a database, not even close; this is just text that fills a page", f);
    fclose(f);
  }
  Log log;
  log.setEcho(false);
  auto p = Preferences::openFile(path, &log);
  // Persistent means the fresh store is on disk again at the same path, not merely in memory.
  EXPECT_TRUE(p->persistent());
  EXPECT_TRUE(log.contains("starting a fresh store"));
  p->setInt("x", 1);
  EXPECT_TRUE(p->flush());
  EXPECT_TRUE(std::filesystem::exists(path + ".damaged"));
}

namespace {
// BEGIN alone takes no lock in SQLite; the SELECT does, and the open transaction keeps it. The
// caller must COMMIT and close the returned handle. The result of pre, when given, is not checked.
sqlite3* holdRead(const std::string& path, const char* pre = nullptr) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  if (pre) sqlite3_exec(db, pre, nullptr, nullptr, nullptr);
  EXPECT_EQ(sqlite3_exec(db, "BEGIN; SELECT count(*) FROM prefs;", nullptr, nullptr, nullptr), SQLITE_OK);
  return db;
}
}  // namespace

TEST(Preferences, AStoreHeldByAnotherReaderKeepsEveryKey) {
  // Another program (a backup, a sqlite3 shell) reads the store as the game starts, in either
  // journal mode: busy is not damage.
  for (const char* mode : {"PRAGMA journal_mode=DELETE", "PRAGMA journal_mode=WAL"}) {
    SCOPED_TRACE(mode);
    std::string path = tempStore("held.sqlite");
    {
      auto p = Preferences::openFile(path);
      for (int i = 0; i < 20; ++i) p->setInt("key" + std::to_string(i), i);
    }
    sqlite3* other = nullptr;
    sqlite3_open(path.c_str(), &other);
    sqlite3_exec(other, mode, nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The read lock is taken before openFile, so the store already meets it while opening.
    sqlite3* reader = holdRead(path);
    Log log;
    auto p = Preferences::openFile(path, &log);
    EXPECT_FALSE(log.contains("damaged"));
    EXPECT_FALSE(std::filesystem::exists(path + ".damaged"));
    EXPECT_EQ(p->size(), 20u);
    EXPECT_EQ(p->getInt("key19"), 19);
    // Saves wait for the reader; the change is kept and lands once it lets go, said once.
    p->setInt("after", 1);
    for (int i = 0; i < 3; ++i) p->flush();
    // At most one rather than exactly one, because in WAL mode SQLite lets a writer commit beside
    // a reader.
    EXPECT_LE(log.count("save failed"), 1);
    sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(reader);
    EXPECT_TRUE(p->flush());
    p.reset();
    EXPECT_EQ(Preferences::openFile(path)->getInt("after"), 1);
  }
}

TEST(Preferences, ADamagedStoreIsKeptByteForByteAndNothingIsClaimedThatIsNotThere) {
  std::string path = tempStore("broken.sqlite");
  const std::string garbage(4096, 'x');
  tv::Resources::writeFile(path, garbage);
  // The plain .damaged name is taken, so the new copy has to move on to .damaged.2 without
  // overwriting this one.
  tv::Resources::writeFile(path + ".damaged", "an older one");
  Log log;
  auto p = Preferences::openFile(path, &log);
  EXPECT_TRUE(p->persistent());
  EXPECT_EQ(tv::Resources::readFile(path + ".damaged.2").value_or(""), garbage);
  EXPECT_EQ(tv::Resources::readFile(path + ".damaged").value_or(""), "an older one");
  EXPECT_TRUE(log.contains("old one kept as " + path + ".damaged.2"));

  // No folder to write in: play goes on in memory, and the log claims no copy.
  Log none;
  // Folders cannot be created under /proc, even by root, so this open fails for whoever runs the
  // test.
  auto q = Preferences::openFile("/proc/self/no-such-folder/prefs.sqlite", &none);
  EXPECT_FALSE(q->persistent());
  EXPECT_FALSE(none.contains("kept as"));
  EXPECT_TRUE(none.contains("running without a saved store"));
  q->setInt("x", 1);
  EXPECT_EQ(q->getInt("x"), 1);
}

TEST(Preferences, AReadOnlyStoreSaysSoOnceAndNotEveryFrame) {
  std::string path = tempStore("readonly.sqlite");
  {
    auto p = Preferences::openFile(path);
    p->setInt("kept", 7);
  }
  std::filesystem::permissions(path, std::filesystem::perms::owner_read);
  // Root ignores permission bits, so the kernel is asked whether the file can really be written.
  if (::access(path.c_str(), W_OK) == 0) {
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    GTEST_SKIP() << "this user writes read-only files (root)";
  }
  Log log;
  auto p = Preferences::openFile(path, &log);
  EXPECT_TRUE(log.contains("is read-only"));
  EXPECT_EQ(p->getInt("kept"), 7);
  // Ten changes and flushes give ten chances to log a failure; the values live on in memory,
  // ending at 9.
  for (int i = 0; i < 10; ++i) {
    p->setInt("x", i);
    p->flush();
  }
  EXPECT_EQ(p->getInt("x"), 9);
  EXPECT_FALSE(log.contains("save failed"));
  EXPECT_FALSE(log.contains("kept as"));
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}
