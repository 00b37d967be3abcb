/*
 * Carries out button presses by changing preferences, and for a level choice also opens the
 * loading scene.
 */
#include "core/levelLoader.h"

#include "core/LevelScenes.h"
#include "core/PrefKeys.h"
#include "engine/core/Engine.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(levelLoader) {}

void levelLoader::LoadLevelNumber(int n) {
  PrefKeys::SelectedLevel.set(engine().prefs(), n + 1);
  LevelScenes::of(engine())->loadSingle("loadingScreen");
}

// Empties the whole store, so the language choice goes too.
void levelLoader::DeleteSaves() { engine().prefs().deleteAll(); }

void levelLoader::UnlockEverything() { PrefKeys::UnlockEverything(engine().prefs()); }
