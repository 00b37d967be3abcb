/*
 * Writes the saved defaults when created, then polls input every frame and loads the level on the
 * first key or new touch.
 */
#include "core/PlayStartScreen.h"

#include "core/PrefKeys.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SceneManager.h"

TOVIKA_COMPONENT(PlayStartScreen) { r.field("levelName", &PlayStartScreen::levelName); }

void PlayStartScreen::awake() {
  // What the start menu writes on a first run and at every creation.
  PrefKeys::WriteFirstRunDefaults(engine());
  PrefKeys::WriteMenuCreationDefaults(engine().prefs());
}

void PlayStartScreen::update() {
  tv::Input* in = engine().service<tv::Input>();
  // Once set, loading stays true, so input in later frames cannot request the scene again.
  if (loading || !in) return;
  bool go = in->anyKeyDown();
  for (const tv::Touch& t : in->touches()) go = go || t.phase == tv::TouchPhase::Began;
  if (!go) return;
  loading = true;
  engine().log().info("start screen: loading " + levelName);
  engine().time().setTimeScale(1);
  engine().scenes().loadScene(levelName);
}
