#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/platform/Preferences.h"
#include "support/Paths.h"

using namespace tv;

namespace {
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
    p->setString("c", "x'); DROP TABLE prefs; --");
    p->setInt("gone", 9);
    ASSERT_TRUE(p->flush());
    p->deleteKey("gone");
  }  // closing saves what is pending
  {
    auto p = Preferences::openFile(path);
    EXPECT_EQ(p->getInt("a"), 1);
    EXPECT_FLOAT_EQ(p->getFloat("b"), 2.5f);
    EXPECT_EQ(p->getString("c"), "x'); DROP TABLE prefs; --");
    EXPECT_FALSE(p->hasKey("gone"));
    p->deleteAll();
    p->setInt("after", 3);
  }
  auto p = Preferences::openFile(path);
  EXPECT_FALSE(p->hasKey("a"));
  EXPECT_EQ(p->getInt("after"), 3);
}

TEST(Preferences, EngineFlushesAtTheEndOfEachFrame) {
  std::string dir = std::filesystem::path(tempStore("x")).parent_path() / "engine-data";
  std::filesystem::remove_all(dir);
  {
    EngineOptions o;
    o.memoryPreferences = false;
    o.dataDir = dir;
    Engine e(o);
    e.prefs().setInt("combinedLoadPoint", 5);
    e.frame(1.0f / 60.0f);
    auto other = Preferences::openFile(dir + "/preferences.sqlite");
    EXPECT_EQ(other->getInt("combinedLoadPoint"), 5);
  }
}

TEST(Preferences, AKilledWriterNeverCorruptsTheStore) {
  std::string path = tempStore("killed.sqlite");
  {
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
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  close(ready[0]);
  kill(pid, SIGKILL);
  int status = 0;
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
  EXPECT_TRUE(p->persistent());
  EXPECT_TRUE(log.contains("starting a fresh store"));
  p->setInt("x", 1);
  EXPECT_TRUE(p->flush());
  EXPECT_TRUE(std::filesystem::exists(path + ".damaged"));
}
