#pragma once
// The scene loading the level flow asks for: the streamed sections, the loading scene's target.
// By default it is the engine's own scene list; a test puts its own in the engine in its place
// (addService<LevelScenes>) to hold a load back or to watch what was asked for. Nothing is added
// to the engine on the way: a level can ask in the middle of a server's turn.
#include <memory>
#include <string>

#include "engine/core/Service.h"

namespace tv {
class AsyncOperation;
class Engine;
}  // namespace tv

class LevelScenes : public tv::Service {
 public:
  explicit LevelScenes(tv::Engine& engine) : engine_(engine) {}

  virtual bool isLoaded(const std::string& name) const;
  virtual bool inBuild(const std::string& name) const;
  virtual int sceneCountInBuild() const;
  // The build entry names a scene file (an entry without one cannot be loaded).
  virtual bool hasSceneFile(int buildIndex) const;
  // Additive: at once outside a frame or from the awake of a scene landing at a frame's end, at
  // the end of the frame otherwise.
  virtual void loadAdditive(const std::string& name);
  virtual void unload(const std::string& name);
  virtual std::shared_ptr<tv::AsyncOperation> loadAdditiveAsync(const std::string& name);
  virtual std::shared_ptr<tv::AsyncOperation> unloadAsync(const std::string& name);
  virtual std::shared_ptr<tv::AsyncOperation> loadSingleAsync(int buildIndex);
  virtual void loadSingle(int buildIndex);
  virtual void loadSingle(const std::string& name);

  // The one put in the engine, else the engine's own scene list.
  class Use;
  static Use of(tv::Engine& engine);

 protected:
  tv::Engine& engine_;
};

class LevelScenes::Use {
 public:
  explicit Use(tv::Engine& engine);
  LevelScenes* operator->() { return installed_ ? installed_ : &own_; }

 private:
  LevelScenes* installed_;
  LevelScenes own_;
};

inline LevelScenes::Use LevelScenes::of(tv::Engine& engine) { return Use(engine); }
