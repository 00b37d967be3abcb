#pragma once
// A scene list of names only, put in the engine in place of its own: synchronous loads land at
// once, asynchronous ones at the end of the frame unless the test holds them, and every request
// is written down.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/LevelScenes.h"
#include "engine/core/Engine.h"

namespace tv::test {

class FakeLevelScenes : public LevelScenes {
 public:
  std::set<std::string> loaded;
  std::set<std::string> build;  // names the build holds
  std::set<std::string> held;   // async loads kept pending until released
  std::vector<std::string> asked;
  int buildCount = 62;
  std::set<int> withoutFile;  // build indices whose entry names no scene file

  // Splits 0..29 in the build.
  static FakeLevelScenes& install(tv::Engine& e) {
    auto* f = static_cast<FakeLevelScenes*>(e.addService<LevelScenes>(std::make_unique<FakeLevelScenes>(e)));
    for (int n = 0; n <= 29; ++n) f->build.insert("split_" + std::to_string(n));
    return *f;
  }
  explicit FakeLevelScenes(tv::Engine& e) : LevelScenes(e) {}

  bool isLoaded(const std::string& n) const override { return loaded.count(n) > 0; }
  bool inBuild(const std::string& n) const override { return build.count(n) > 0; }
  int sceneCountInBuild() const override { return buildCount; }
  bool hasSceneFile(int i) const override { return i >= 0 && i < buildCount && !withoutFile.count(i); }
  void loadAdditive(const std::string& n) override {
    asked.push_back("load " + n);
    if (inBuild(n)) loaded.insert(n);
  }
  void unload(const std::string& n) override {
    asked.push_back("unload " + n);
    pending_.push_back({n, true});
  }
  std::shared_ptr<tv::AsyncOperation> loadAdditiveAsync(const std::string& n) override {
    asked.push_back("async " + n);
    pending_.push_back({n, false});
    return nullptr;
  }
  std::shared_ptr<tv::AsyncOperation> unloadAsync(const std::string& n) override {
    asked.push_back("async unload " + n);
    pending_.push_back({n, true});
    return nullptr;
  }
  std::shared_ptr<tv::AsyncOperation> loadSingleAsync(int i) override {
    asked.push_back("single async " + std::to_string(i));
    return nullptr;
  }
  void loadSingle(int i) override { asked.push_back("single " + std::to_string(i)); }
  void loadSingle(const std::string& n) override { asked.push_back("single " + n); }

  void release(const std::string& n) { held.erase(n); }
  bool wasAsked(const std::string& what) const { return std::count(asked.begin(), asked.end(), what) > 0; }
  std::set<std::string> splits() const { return loaded; }

  void endFrame(tv::Engine&) override {
    std::vector<Pending> keep;
    for (auto& p : pending_) {
      if (!p.unload && held.count(p.name)) {
        keep.push_back(p);
        continue;
      }
      if (p.unload)
        loaded.erase(p.name);
      else if (inBuild(p.name))
        loaded.insert(p.name);
    }
    pending_ = keep;
  }

 private:
  struct Pending {
    std::string name;
    bool unload;
  };
  std::vector<Pending> pending_;
};

}  // namespace tv::test
