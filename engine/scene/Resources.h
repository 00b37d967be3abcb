#pragma once
// Resources load by path from assets/ ("Localization/localization_json" finds the .json beside it).
// The streaming-assets folder is assets/streaming/; the persistent folder holds what the game writes.
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace tv {

class Resources {
 public:
  Resources(std::string assetDir, std::string persistentDir);

  const std::string& assetDir() const { return assetDir_; }
  std::string streamingAssetsDir() const { return assetDir_ + "/streaming"; }
  const std::string& persistentDataDir() const { return persistentDir_; }

  // Full path of a resource, trying the given endings when the path has none; "" when missing
  // or when the path tries to leave the folder.
  std::string resolve(const std::string& path, const std::vector<std::string>& endings = {}) const;
  std::optional<std::string> loadText(const std::string& path) const;   // .json .txt .csv .bytes
  std::optional<std::string> loadBytes(const std::string& path) const;  // exact path below assets/
  static std::optional<std::string> readFile(const std::string& fullPath);
  static bool writeFile(const std::string& fullPath, const std::string& data);
  static bool fileExists(const std::string& fullPath);
  static bool makeDirs(const std::string& fullPath);
  // Why a folder cannot be read (missing, not a folder, no permission); "" when it can.
  static std::string unreadableFolder(const std::string& fullPath);

  // Typed cache: the loader runs once per path.
  template <class T>
  std::shared_ptr<T> cached(const std::string& path,
                            const std::function<std::shared_ptr<T>(const std::string&)>& load) {
    auto key = std::make_pair(std::type_index(typeid(T)), path);
    auto it = cache_.find(key);
    if (it != cache_.end()) return std::any_cast<std::shared_ptr<T>>(it->second);
    std::shared_ptr<T> v = load(path);
    cache_[key] = v;
    return v;
  }
  void clearCache() { cache_.clear(); }

  // $XDG_DATA_HOME/tovika, else ~/.local/share/tovika.
  static std::string defaultPersistentDir();
  static std::string defaultAssetDir();

 private:
  struct KeyHash {
    size_t operator()(const std::pair<std::type_index, std::string>& k) const {
      return k.first.hash_code() ^ std::hash<std::string>()(k.second);
    }
  };
  std::string assetDir_;
  std::string persistentDir_;
  std::unordered_map<std::pair<std::type_index, std::string>, std::any, KeyHash> cache_;
};

}  // namespace tv
