/*
 * Finds, reads and writes files for the game. Loads go through resolve, which turns a resource
 * path into a full path below the asset folder, and then through readFile; the static helpers take
 * full paths and skip that lookup. Failures come back as an empty optional, false or a text
 * instead of an exception from the filesystem calls, which are given an error_code.
 */
#include "engine/scene/Resources.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tv {

namespace fs = std::filesystem;

Resources::Resources(std::string assetDir, std::string persistentDir)
    : assetDir_(std::move(assetDir)), persistentDir_(std::move(persistentDir)) {}

// The environment variable wins, then the folder fixed at build time, then "assets" relative to
// the working directory. A variable that is set but empty counts as unset.
std::string Resources::defaultAssetDir() {
  if (const char* env = std::getenv("TOVIKA_ASSETS"); env && *env) return env;
#ifdef TOVIKA_ASSET_DIR
  // A folder we may not look into is still the one meant: the launcher says why it cannot be read.
  std::error_code ec;
  if (fs::exists(TOVIKA_ASSET_DIR, ec) || (ec && ec != std::errc::no_such_file_or_directory)) return TOVIKA_ASSET_DIR;
#endif
  return "assets";
}

std::string Resources::defaultPersistentDir() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/tovika";
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/tovika";
  return ".tovika-data";
}

std::string Resources::resolve(const std::string& path, const std::vector<std::string>& endings) const {
  if (path.empty()) return "";
  // Resource names never climb out of the assets folder.
  fs::path p(path);
  // Whole path parts are compared, so "a/../b" is refused while "a..b" passes.
  for (auto& part : p)
    if (part == "..") return "";
  // A leading slash is dropped: "/ui/x" and "ui/x" name the same resource.
  std::string rel = path[0] == '/' ? path.substr(1) : path;
  std::string base = assetDir_ + "/" + rel;
  std::error_code ec;
  // The exact name wins over the endings, which are then tried in the caller's order: with both
  // x.json and x.txt present, loadText("x") reads x.json.
  if (fs::is_regular_file(base, ec)) return base;
  for (auto& e : endings)
    if (fs::is_regular_file(base + e, ec)) return base + e;
  return "";
}

std::optional<std::string> Resources::loadText(const std::string& path) const {
  std::string full = resolve(path, {".json", ".txt", ".csv", ".bytes"});
  if (full.empty()) return std::nullopt;
  return readFile(full);
}

std::optional<std::string> Resources::loadBytes(const std::string& path) const {
  std::string full = resolve(path);
  if (full.empty()) return std::nullopt;
  return readFile(full);
}

std::optional<std::string> Resources::readFile(const std::string& fullPath) {
  std::ifstream in(fullPath, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  // An empty file gives an empty string, not nullopt, so callers can tell it from a missing one.
  ss << in.rdbuf();
  return ss.str();
}

bool Resources::writeFile(const std::string& fullPath, const std::string& data) {
  std::error_code ec;
  fs::path p(fullPath);
  // An error here is not checked on its own; it shows when the temporary file cannot be opened.
  if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
  // Write beside and rename, so a crash never leaves half a file.
  std::string tmp = fullPath + ".tmp";
  {
    // The inner block closes the stream before the rename.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    if (!out) return false;
  }
  // Replaces a file already at the target.
  fs::rename(tmp, fullPath, ec);
  return !ec;
}

bool Resources::fileExists(const std::string& fullPath) {
  std::error_code ec;
  return fs::is_regular_file(fullPath, ec);
}

std::string Resources::unreadableFolder(const std::string& fullPath) {
  std::error_code ec;
  const fs::file_status st = fs::status(fullPath, ec);
  if (ec) return ec.message();
  if (!fs::is_directory(st)) return fs::exists(st) ? "it is not a folder" : "No such file or directory";
  fs::directory_iterator it(fullPath, ec);  // opening it asks for the read permission
  if (ec) return ec.message();
  return "";
}

bool Resources::makeDirs(const std::string& fullPath) {
  std::error_code ec;
  fs::create_directories(fullPath, ec);
  // Asks for the end state because create_directories returns false when the folder already
  // exists.
  return fs::is_directory(fullPath, ec);
}

}  // namespace tv
