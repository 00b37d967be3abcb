#include "support/LevelWorld.h"

#include "engine/app/Launcher.h"
#include "engine/scene/SceneManager.h"

namespace tv::test {

LevelWorld::LevelWorld(tv::EngineOptions options) : engine(options) {
  tv::app::LaunchOptions o;
  o.headless = options.headless;
  tv::app::installServices(engine, o);
}

bool LevelWorld::open(const std::string& scene) {
  if (!engine.scenes().loadBuildList()) return false;
  engine.scenes().loadScene(scene);
  return true;
}

tv::GameObject* LevelWorld::findPlayer() { return engine.findWithTag("Player"); }

CubeMover* LevelWorld::findAvatar() {
  tv::GameObject* p = findPlayer();
  return p ? p->getComponent<CubeMover>() : nullptr;
}

Input_script* LevelWorld::findHub() {
  tv::GameObject* cam = engine.findWithTag("MainCamera");
  return cam ? cam->getComponent<Input_script>() : nullptr;
}

}  // namespace tv::test
