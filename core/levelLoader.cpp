#include "core/levelLoader.h"

#include "core/PrefKeys.h"
#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SceneManager.h"

TOVIKA_COMPONENT(levelLoader) { r.method("LoadLevelNumber", &levelLoader::LoadLevelNumber); }

void levelLoader::LoadLevelNumber(int num) {
  PrefKeys::SelectedLevel.set(engine().prefs(), num + 1);
  engine().scenes().loadScene("loadingScreen");
}
