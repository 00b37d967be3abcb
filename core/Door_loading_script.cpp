/*
 * Advances a progress value each frame, gives both cameras the angle derived from it, and requests
 * the stored scene once the progress reaches 1.
 */
#include "core/Door_loading_script.h"

#include "core/LevelScenes.h"
#include "core/LoadingScreen.h"
#include "core/PrefKeys.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(Door_loading_script) {
  r.field("sceneCam", &Door_loading_script::sceneCam);
  r.field("renderCam", &Door_loading_script::renderCam);
}

void Door_loading_script::update() {
  tv::Engine& e = engine();
  // Halfway, after 3.5 s, fov is 0.5 and the angle 90.
  fov += e.time().deltaTime() / kDuration;
  // 180 and 0 stand as they are; the projection keeps them to a drawable range.
  const float angle = tv::math::lerp(180.0f, 0.0f, fov);
  for (tv::Camera* c : {sceneCam.get(), renderCam.get()})
    if (c) c->fieldOfView = angle;
  // fov stays at or above 1 from here on, so the flag keeps later frames from requesting the load
  // again.
  if (fov >= 1 && !loading_) {
    loading_ = true;
    LevelScenes::of(e)->loadSingle(LoadingScreen::ValidTarget(e, PrefKeys::SelectedLevel.get(e.prefs())));
  }
}
