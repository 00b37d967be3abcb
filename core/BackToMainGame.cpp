/*
 * Polls the avatar's distance each frame and, once within reach, hands over to a single fade
 * routine that darkens the image, saves where the campaign should resume and loads it.
 */
#include "core/BackToMainGame.h"

#include "core/LevelScenes.h"
#include "core/LoadingScreen.h"
#include "core/PrefKeys.h"
#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Graphic.h"

TOVIKA_COMPONENT(BackToMainGame) { r.field("whiteImg", &BackToMainGame::whiteImg); }

void BackToMainGame::start() { player = engine().findWithTag("Player"); }

void BackToMainGame::update() {
  tv::GameObject* p = player.get();
  // loading is not cleared again here, so an avatar that stays within reach cannot start a second
  // fade.
  if (!p || loading) return;
  if (tv::math::distance(p->transform().position(), transform()->position()) < kReach) {
    loading = true;
    startRoutine(fade());
  }
}

tv::Routine BackToMainGame::fade() {
  tv::Engine& e = engine();
  if (tv::Image* img = whiteImg.get()) {
    img->gameObject()->setActive(true);
    img->setEnabled(true);
  }
  for (float a = 0; a < kFadeEnd;) {
    a += e.time().deltaTime();
    if (tv::Image* img = whiteImg.get()) img->color = tv::Color(0, 0, 0, a);
    co_await tv::wait::endOfFrame();
  }
  // Both preferences are written before the load, so the new scene finds them when it places the
  // avatar.
  PrefKeys::combinedLoadPoint.set(e.prefs(), kCheckpoint);
  PrefKeys::SelectedLevel.set(e.prefs(), LoadingScreen::kCampaign);
  LevelScenes::of(e)->loadSingle(1);
}
