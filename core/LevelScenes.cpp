/*
 * Forwards scene queries and load requests to the engine's scene manager, with the load mode fixed
 * by the method called: additive loads keep the scenes already there, single loads replace them.
 * Callers go through Use, which chooses between an installed service and an instance of its own.
 */
#include "core/LevelScenes.h"

#include "engine/core/Engine.h"
#include "engine/scene/SceneManager.h"

bool LevelScenes::isLoaded(const std::string& name) const { return engine_.scenes().isLoaded(name); }
// A negative index means the build has no scene of that name.
bool LevelScenes::inBuild(const std::string& name) const { return engine_.scenes().buildIndexOf(name) >= 0; }
int LevelScenes::sceneCountInBuild() const { return engine_.scenes().sceneCountInBuildSettings(); }

bool LevelScenes::hasSceneFile(int buildIndex) const { return engine_.scenes().hasSceneFile(buildIndex); }

void LevelScenes::loadAdditive(const std::string& name) { engine_.scenes().loadScene(name, tv::LoadMode::Additive); }

void LevelScenes::unload(const std::string& name) {
  // The engine unloads at the end of the frame; the scene reads as gone from then on.
  engine_.scenes().unloadSceneAsync(name);
}

std::shared_ptr<tv::AsyncOperation> LevelScenes::loadAdditiveAsync(const std::string& name) {
  return engine_.scenes().loadSceneAsync(name, tv::LoadMode::Additive);
}

std::shared_ptr<tv::AsyncOperation> LevelScenes::unloadAsync(const std::string& name) {
  return engine_.scenes().unloadSceneAsync(name);
}

std::shared_ptr<tv::AsyncOperation> LevelScenes::loadSingleAsync(int buildIndex) {
  return engine_.scenes().loadSceneAsync(buildIndex, tv::LoadMode::Single);
}

void LevelScenes::loadSingle(int buildIndex) { engine_.scenes().loadScene(buildIndex, tv::LoadMode::Single); }
void LevelScenes::loadSingle(const std::string& name) { engine_.scenes().loadScene(name, tv::LoadMode::Single); }

// The service is looked up once, here, so a Use that is kept does not notice one installed later.
LevelScenes::Use::Use(tv::Engine& engine) : installed_(engine.service<LevelScenes>()), own_(engine) {}
