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
  // The prologue opens the campaign at its first checkpoint only: a start further on (a continue,
  // a chosen level) goes straight to play.
  const bool prologue =
      PrefKeys::playStartIfZero.get(engine().prefs()) == 0 && PrefKeys::combinedLoadPoint.get(engine().prefs()) == 0;
  const bool playable = !prologue;
  if (StartFolder) StartFolder->setActive(!playable);
  if (PlayableFolder) PlayableFolder->setActive(playable);
}
