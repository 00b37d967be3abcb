#pragma once
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"

namespace tv {

class Engine;
class GameObject;
class Transform;

enum class LoadMode { Single, Additive };

// A scene load or unload in progress.
class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation = true;

 private:
  friend class SceneManager;
  float progress_ = 0;
  bool done_ = false;
};

class SceneManager {
 public:
  explicit SceneManager(Engine& engine);
  ~SceneManager();

  // assets/build.json: { "scenes": [ { "name": "...", "file": "scenes/x.json" }, ... ] }
  bool loadBuildList(const std::string& relPath = "build.json");
  int sceneCountInBuildSettings() const { return static_cast<int>(build_.size()); }
  std::string sceneNameAt(int buildIndex) const;
  // The entry names a scene file (an entry without one only keeps its build index taken).
  bool hasSceneFile(int buildIndex) const;
  // Build index of a name ("Infinite" or "Scenes/Infinite"); -1 when unknown.
  int buildIndexOf(const std::string& name) const;

  // Loads happen at once outside a frame, and at the end of the frame inside one; an additive
  // load asked for while those land (from a new scene's awake) lands at once with them. An index
  // outside the build list, or an entry without a scene file, is refused with a log line and
  // the loaded scenes stay as they are (the async forms give no operation then).
  void loadScene(int buildIndex, LoadMode mode = LoadMode::Single);
  void loadScene(const std::string& name, LoadMode mode = LoadMode::Single);
  std::shared_ptr<AsyncOperation> loadSceneAsync(int buildIndex, LoadMode mode = LoadMode::Single);
  std::shared_ptr<AsyncOperation> loadSceneAsync(const std::string& name, LoadMode mode = LoadMode::Single);
  std::shared_ptr<AsyncOperation> unloadSceneAsync(const std::string& name);
  std::shared_ptr<AsyncOperation> unloadSceneAsync(int buildIndex);
  std::shared_ptr<AsyncOperation> unloadSceneAsync(Scene* scene);

  Scene* activeScene() const { return active_; }
  bool setActiveScene(Scene* s);
  Scene* sceneByName(const std::string& name) const;  // loaded scenes only
  Scene* sceneByBuildIndex(int buildIndex) const;
  bool isLoaded(const std::string& name) const { return sceneByName(name) != nullptr; }
  int sceneCount() const { return static_cast<int>(scenes_.size()); }
  Scene* sceneAt(int i) const;
  // Loaded scenes in load order; the kept-across-loads scene comes last when it exists.
  std::vector<Scene*> loadedScenes() const;
  // The same scenes, in the same order, without making a list.
  template <class F>
  void eachLoadedScene(F&& f) const {
    for (auto& s : scenes_) f(s.get());
    if (persistent_) f(persistent_.get());
  }

  // An empty scene made at run time (tests, generated levels).
  Scene* createScene(const std::string& name);
  Scene* persistentScene();

  // Builds objects from a description into a scene (or under a parent).
  bool instantiateDescription(const nlohmann::json& desc, Scene* scene, Transform* parent,
                              const std::string& sourceName, std::vector<GameObject*>* created = nullptr);
  // A template from assets/templates/<name>.json (cached).
  const nlohmann::json* templateDescription(const std::string& name);

  // The engine calls this at the end of each frame.
  void processPending();
  // A load or unload asked for and not yet done.
  bool pending() const { return !pending_.empty(); }
  void unloadAllNow();

 private:
  struct BuildEntry {
    std::string name;
    std::string file;
  };
  struct Pending {
    int buildIndex = -1;
    LoadMode mode = LoadMode::Single;
    std::shared_ptr<AsyncOperation> op;
    bool async = false;
    bool unload = false;
    Scene* unloadScene = nullptr;
    nlohmann::json parsed;
    bool parsedOk = false;
    int framesWaited = 0;
  };

  bool resolveIndex(const std::string& name, int& index) const;
  bool loadable(int buildIndex) const;
  void queue(Pending p);
  static Pending makePending(int index, LoadMode mode, std::shared_ptr<AsyncOperation> op, bool async);
  // Builds the scene from `parsed` (read from its file when null), whose objects it takes.
  Scene* loadNow(int buildIndex, LoadMode mode, nlohmann::json* parsed);
  bool readDescription(int buildIndex, nlohmann::json& out);
  void unloadNow(Scene* s);
  GameObject* buildObject(const nlohmann::json& desc, Scene* scene, Transform* parent, struct BindContext& ctx,
                          const std::string& parentPath, std::vector<GameObject*>* created, bool templateRoot = false);

  Engine& engine_;
  std::vector<BuildEntry> build_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  std::unique_ptr<Scene> persistent_;
  std::vector<std::unique_ptr<Scene>> graveyard_;
  Scene* active_ = nullptr;
  std::vector<Pending> pending_;
  int nextHandle_ = 1;
  bool processing_ = false;  // the frame's pending loads are landing
  std::map<std::string, nlohmann::json> templateCache_;
};

}  // namespace tv
