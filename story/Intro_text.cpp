#include "story/Intro_text.h"

#include "core/PrefKeys.h"
#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SceneManager.h"

TOVIKA_COMPONENT(Intro_text) { r.method("LoadFirstLevel", &Intro_text::LoadFirstLevel); }

void Intro_text::LoadFirstLevel() {
  tv::Preferences& p = engine().prefs();
  PrefKeys::easyModeZero_hardModeOne.set(p, 1);
  PrefKeys::SelectedLevel.set(p, 3);
  PrefKeys::combinedLoadPoint.set(p, 0);
  engine().scenes().loadScene(1);
}
