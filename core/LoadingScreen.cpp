#include "core/LoadingScreen.h"

#include "core/PrefKeys.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SceneManager.h"

TOVIKA_COMPONENT(LoadingScreen) {}

namespace {
constexpr int kCampaign = 3;
constexpr int kEnding = 50;
constexpr int kIntro = 51;
}  // namespace

void LoadingScreen::awake() {
  tv::Engine& e = engine();
  e.time().setTimeScale(1);
  selectedLevel = PrefKeys::SelectedLevel.get(e.prefs());
  if (tv::GameObject* music = e.findWithTag("BGM")) {
    tv::AudioSource* src = music->getComponent<tv::AudioSource>();
    if (selectedLevel == kIntro && src) {
      startRoutine(FadeMusic(src->volume, 0));
    } else if (selectedLevel == kCampaign && src) {
      startRoutine(FadeMusic(0, PrefKeys::BGM_volume.get(e.prefs())));
    } else if (selectedLevel == kEnding) {
      e.destroy(music);
    }
  }
  // A stale or broken hand-over must never load past the build list.
  if (selectedLevel >= e.scenes().sceneCountInBuildSettings() || selectedLevel < 0) {
    e.log().info("too high");
    selectedLevel = 0;
  }
  startRoutine(Load());
}

tv::Routine LoadingScreen::FadeMusic(float from, float to) {
  tv::GameObject* music = engine().findWithTag("BGM");
  tv::Ref<tv::AudioSource> src(music ? music->getComponent<tv::AudioSource>() : nullptr);
  if (src) src->volume = from;
  while (src && src->volume != to) {
    co_await tv::wait::nextFrame();
    if (src) src->volume = tv::math::moveTowards(src->volume, to, kFadePerSecond * engine().time().unscaledDeltaTime());
  }
}

tv::Routine LoadingScreen::Load() {
  operation = engine().scenes().loadSceneAsync(selectedLevel);
  co_await tv::wait::done(operation);
}
