/*
 * Reads the stored target in awake, then runs one routine that deals with the music first and
 * requests the load only afterwards, so a fade holds the load back. An unusable target is replaced
 * just before the request. The graphic spins from update, independently of that routine.
 */
#include "core/LoadingScreen.h"

#include "core/LevelScenes.h"
#include "core/PrefKeys.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"

TOVIKA_COMPONENT(LoadingScreen) { r.field("spinGraphic", &LoadingScreen::spinGraphic); }

int LoadingScreen::ValidTarget(tv::Engine& e, int target) {
  auto scenes = LevelScenes::of(e);
  const int count = scenes->sceneCountInBuild();
  e.log().info(std::to_string(count) + ": build scene count");
  // The range is tested first, so hasSceneFile is asked only about indexes inside the build.
  if (target >= count || target < 0) {
    e.log().info("too high");
    return 0;
  }
  // An entry that only keeps its index taken would load nothing but a black screen.
  if (!scenes->hasSceneFile(target)) {
    e.log().info("no scene file at build index " + std::to_string(target) + ": loading the start menu");
    return 0;
  }
  return target;
}

void LoadingScreen::awake() {
  tv::Engine& e = engine();
  // A scene left with time stopped would keep deltaTime at 0, and the fades in loadRoutine would
  // never end.
  e.time().setTimeScale(1);
  selectedLevel = PrefKeys::SelectedLevel.get(e.prefs());
  rectTrans = spinGraphic ? spinGraphic->getComponent<tv::RectTransform>() : nullptr;
}

void LoadingScreen::start() { startRoutine(loadRoutine()); }

void LoadingScreen::update() {
  if (tv::GameObject* g = spinGraphic.get()) {
    tv::Vec3 r = g->transform().localEulerAngles();
    // A fixed step per frame, 36 frames to a turn, so the speed follows the frame rate.
    r.z -= kSpinPerFrame;
    g->transform().setLocalEulerAngles(r);
  }
}

void LoadingScreen::Activate_Scene() {
  // Empty until loadRoutine has requested the load; a call before that does nothing.
  if (async) async->allowSceneActivation = true;
}

tv::Routine LoadingScreen::loadRoutine() {
  tv::Engine& e = engine();
  tv::GameObject* bgm = e.findWithTag("BGM");
  tv::Ref<tv::AudioSource> music = bgm ? bgm->getComponent<tv::AudioSource>() : nullptr;
  if (music) {
    if (selectedLevel == kIntro) {
      // Tested again after each wait, as the source can be destroyed in between. From volume 1 the
      // fade takes two seconds.
      while (music && music->volume > 0) {
        music->volume -= e.time().deltaTime() * kFadeRate;
        co_await tv::wait::endOfFrame();
      }
    } else if (selectedLevel == kCampaign) {
      // A boss or button-hiding checkpoint's fade switched the source off; a new run plays.
      if (!music->enabled()) {
        music->setEnabled(true);
        if (!music->isPlaying()) music->play();
      }
      const float target = PrefKeys::BGM_volume.get(e.prefs());
      // p advances even if the source disappears, so the loop still ends and the load is reached.
      for (float p = 0; p <= 1;) {
        p += e.time().deltaTime() * kFadeRate;
        if (tv::AudioSource* m = music.get()) m->volume = tv::math::lerp(0.0f, target, p);
        co_await tv::wait::endOfFrame();
      }
    } else if (selectedLevel == kEnding) {
      e.destroy(bgm);
    }
  }
  // The music above went by the stored number; only the load uses the checked one.
  const int target = ValidTarget(e, selectedLevel);
  e.log().info("loading level number: " + std::to_string(PrefKeys::combinedLoadPoint.get(e.prefs())));
  e.log().info("loading scene: " + std::to_string(target));
  async = LevelScenes::of(e)->loadSingleAsync(target);
  if (async) async->allowSceneActivation = true;
  co_await tv::wait::done(async);
}
