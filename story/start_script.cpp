#include "story/start_script.h"

#include "core/PrefKeys.h"
#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(start_script) {
  r.field("startCam", &start_script::startCam);
  r.field("playableFolder", &start_script::playableFolder);
}

void start_script::start() {
  engine().time().setTimeScale(kSlowMotion);
  if (startCam) {
    originalPosCam = startCam->transform().position();
    originalRotation = startCam->transform().eulerAngles();
  }
}

void start_script::BackToReality() {
  engine().time().setTimeScale(1);
  if (playableFolder) playableFolder->setActive(true);
  PrefKeys::playStartIfZero.set(engine().prefs(), 1);
  gameObject()->setActive(false);
}
