/*
 * Slows time to a tenth and raises prologueShown on the main camera's input hub while the prologue
 * runs. BackToReality lowers the flag, then restores the scale; a plain disable lowers the flag
 * only.
 */
#include "story/start_script.h"

#include "core/Input_script.h"
#include "core/PrefKeys.h"
#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(start_script) {
  r.field("startCam", &start_script::startCam);
  r.field("playableFolder", &start_script::playableFolder);
}

void start_script::start() {
  engine().time().setTimeScale(kSlowMotion);
  // The level's detection step would otherwise put time back to 1 in the next frame.
  holdTime(true);
  if (startCam) {
    originalPosCam = startCam->transform().position();
    originalRotation = startCam->transform().eulerAngles();
  }
}

void start_script::onDisable() { holdTime(false); }

void start_script::holdTime(bool on) {
  // Without a hub found earlier there is no flag to lower, so a disable before start doesn't
  // search for one.
  if (!on && !hub_) return;
  if (!hub_)
    if (tv::GameObject* cam = engine().findWithTag("MainCamera")) hub_ = cam->getComponent<Input_script>();
  if (Input_script* hub = hub_.get()) hub->prologueShown = on;
}

void start_script::BackToReality() {
  holdTime(false);
  engine().time().setTimeScale(1);
  if (playableFolder) playableFolder->setActive(true);
  PrefKeys::playStartIfZero.set(engine().prefs(), 1);
  gameObject()->setActive(false);
}
