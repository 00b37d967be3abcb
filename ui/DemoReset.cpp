/*
 * Connects a button to a reset of stored progress, followed by a scene load.
 */
#include "ui/DemoReset.h"

#include "core/PrefKeys.h"
#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

TOVIKA_COMPONENT(DemoReset) {
  r.field("text", &DemoReset::text);
  r.field("button", &DemoReset::button);
}

void DemoReset::start() {
  if (button) button->onClick.addListener([this] { Reset_for_Demo(); }, this);
}

// Does the file part alone, with no change of text or scene.
void DemoReset::SetAllData_As_UnFound() { PrefKeys::SetAllFilesUnfound(engine().prefs()); }

// The preferences are reset before the load is requested, so the next scene starts from the fresh
// values.
void DemoReset::Reset_for_Demo() {
  // The file keys, the checkpoint and the hand-over; every other record stays.
  PrefKeys::DemoReset(engine().prefs());
  if (text) text->text = "READY FOR DEMO!";
  engine().scenes().loadScene("loadingScreen");
}
