// What the launcher refuses before it plays: an input script past its size limit and an asset
// folder it cannot read, each with a line saying what and an error status.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/app/Launcher.h"
#include "engine/core/Log.h"
#include "engine/input/InputScript.h"
#include "engine/scene/Resources.h"
#include "support/Paths.h"

namespace fs = std::filesystem;

namespace {
// Runs the launcher inside the test process with a made-up command line, so its exit status and
// captured stderr can be checked directly. A refused input script ends with status 2, an
// unreadable asset folder with status 1. Each test first asks the underlying check for its reason,
// then expects that reason in the launcher's message. The asset folder is passed through the
// environment, which the whole process shares, so it has to be put back afterwards.
int launch(std::vector<std::string> args) {
  args.insert(args.begin(), "tovika");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  return tv::app::run(static_cast<int>(argv.size()), argv.data());
}
}  // namespace

TEST(Launcher, AnInputScriptPastItsLimitIsRefusedUnread) {
  const std::string dir = tv::test::scratchDir("launcher-input");
  const std::string big = dir + "/big.txt";
  tv::Resources::writeFile(big, "");
  // One byte past the 16777216 limit gives the 16777217 expected in the message below.
  fs::resize_file(big, tv::InputScript::kMaxFileBytes + 1);  // sparse: nothing is written
  EXPECT_NE(tv::InputScript::fileProblem(big).find("more than the limit of 16777216 bytes"), std::string::npos);
  tv::Log log;
  log.setEcho(false);
  tv::InputScript script;
  EXPECT_FALSE(script.loadFile(big, log));
  EXPECT_TRUE(log.contains("more than the limit"));
  testing::internal::CaptureStderr();
  EXPECT_EQ(launch({"--headless", "--frames", "1", "--data-dir", dir + "/data", "--input", big}), 2);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("tovika: --input: \"" + big + "\" is 16777217 bytes"),
            std::string::npos);
  // rfind from position 0 compares at the start only, so the message must begin with these words.
  EXPECT_TRUE(tv::InputScript::fileProblem(dir + "/missing.txt").rfind("cannot read", 0) == 0);
}

TEST(Launcher, AnAssetFolderThatCannotBeReadEndsTheRunWithWhy) {
  const std::string dir = tv::test::scratchDir("launcher-assets");
  tv::Resources::writeFile(dir + "/file", "x");
  struct Case {
    const char* what;
    std::string folder;
    const char* why;
  };
  // The reasons are the system's own error texts, apart from the first. A 300-character name
  // exceeds the usual 255-byte limit for one path component.
  const Case cases[] = {
      {"a file", dir + "/file", "it is not a folder"},
      {"nothing", dir + "/none", "No such file or directory"},
      {"a name past the system's limit", dir + "/" + std::string(300, 'a'), "File name too long"},
  };
  const char* before = std::getenv("TOVIKA_ASSETS");
  // Copied now, because setenv may invalidate the pointer getenv returned; later that pointer is
  // only tested for null.
  const std::string saved = before ? before : "";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(tv::Resources::unreadableFolder(c.folder), c.why);
    setenv("TOVIKA_ASSETS", c.folder.c_str(), 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(launch({"--headless", "--frames", "1", "--data-dir", dir + "/data"}), 1);
    EXPECT_NE(
        testing::internal::GetCapturedStderr().find("tovika: cannot read the asset folder " + c.folder + ": " + c.why),
        std::string::npos);
  }
  // A variable that was unset is removed again, not left empty, so later tests see the environment
  // as it was.
  if (before)
    setenv("TOVIKA_ASSETS", saved.c_str(), 1);
  else
    unsetenv("TOVIKA_ASSETS");
  EXPECT_EQ(tv::Resources::unreadableFolder(dir), "");
}
