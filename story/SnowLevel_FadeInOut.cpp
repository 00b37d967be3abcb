/*
 * Plays the snow walk as one routine, started in awake: white fades out, the distance to the end
 * point is polled, black fades in and the loading screen is opened. endWhite serves both fades and
 * may be missing; the waits then run all the same.
 */
#include "story/SnowLevel_FadeInOut.h"

#include "core/PrefKeys.h"
#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"

TOVIKA_COMPONENT(SnowLevel_FadeInOut) {
  r.field("endWhite", &SnowLevel_FadeInOut::endWhite);
  r.field("endPosObj", &SnowLevel_FadeInOut::endPosObj);
}

void SnowLevel_FadeInOut::awake() {
  if (endWhite) {
    endWhite->gameObject()->setActive(true);
    endWhite->color = tv::Color(1, 1, 1, 1);
  }
  startRoutine(FadeInOut());
}

tv::Routine SnowLevel_FadeInOut::FadeInOut() {
  co_await tv::wait::realSeconds(2);
  // About 200 steps of 1/60 s, so at least 3.3 s.
  for (float i = 1; i >= 0; i -= 0.005f) {
    if (endWhite) endWhite->color = tv::Color(1, 1, 1, i);
    co_await tv::wait::realSeconds(1.0f / 60);
  }
  if (endWhite) {
    // Repeated float steps need not land on 0, so the last alpha is set outright.
    endWhite->color = tv::Color(1, 1, 1, 0);
    endWhite->setEnabled(false);
  }
  tv::Ref<tv::GameObject> player = engine().findWithTag("Player");
  const tv::Vec3 end = endPosObj ? endPosObj->transform().position() : tv::Vec3(0);
  // Any start above kArrived makes the loop measure at least once.
  float d = 100;
  while (d > kArrived) {
    // Without an avatar or an end point the walk cannot finish: the scene then just waits.
    if (player && endPosObj) d = tv::math::distance(player->transform().position(), end);
    co_await tv::wait::realSeconds(1.0f / 30);
  }
  // Its alpha is still 0 here, so nothing shows until the black fade begins.
  if (endWhite) endWhite->setEnabled(true);
  co_await tv::wait::realSeconds(5);
  for (float i = 0; i <= 1; i += 0.005f) {
    if (endWhite) endWhite->color = tv::Color(0, 0, 0, i);
    co_await tv::wait::realSeconds(1.0f / 60);
  }
  co_await tv::wait::realSeconds(1);
  PrefKeys::SelectedLevel.set(engine().prefs(), 0);
  engine().scenes().loadScene("loadingScreen");
}
