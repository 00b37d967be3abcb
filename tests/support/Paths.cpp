/*
 * Makes and names the folders tests write to, all under one output folder in the build tree.
 */
#include "support/Paths.h"

#include <unistd.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace tv::test {

const std::string& outDir() {
  static const std::string dir = [] {
    std::string d = std::string(TOVIKA_BIN_DIR) + "/test-out";
    std::error_code ec;
    fs::create_directories(d, ec);
    return d;
  }();
  return dir;
}

std::string outPath(const std::string& name) { return outDir() + "/" + name; }

std::string scratchDir(const std::string& name) {
  // Process 412 asking for "nav" gets nav-412; asking again empties it, so call once per folder.
  const fs::path dir = fs::path(outDir()) / (name + "-" + std::to_string(::getpid()));
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir, ec);
  return dir.string();
}

}  // namespace tv::test
