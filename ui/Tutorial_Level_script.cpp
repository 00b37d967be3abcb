#include "ui/Tutorial_Level_script.h"

#include "core/PrefKeys.h"
#include "engine/core/Engine.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(Tutorial_Level_script) {
  r.field("StartFolder", &Tutorial_Level_script::StartFolder);
  r.field("PlayableFolder", &Tutorial_Level_script::PlayableFolder);
}

void Tutorial_Level_script::awake() {
  const bool playable = PrefKeys::playStartIfZero.get(engine().prefs()) != 0;
  if (StartFolder) StartFolder->setActive(!playable);
  if (PlayableFolder) PlayableFolder->setActive(playable);
}
