/*
 * Sets the bloom each frame from the avatar's distance, and on walk-in runs one routine that fades
 * in a white image, then the credits picture, and last reveals the exit button. That button and
 * the registered ExitToMain both load scene 0. A missing image or button drops only its own step.
 */
#include "story/Ending_Fade.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/render/ImageEffects.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

TOVIKA_COMPONENT(Ending_Fade) {
  r.field("whiteImg", &Ending_Fade::whiteImg);
  r.field("endCredits", &Ending_Fade::endCredits);
  r.field("end_exit", &Ending_Fade::end_exit);
  r.field("bloom_comp", &Ending_Fade::bloom_comp);
  r.field("brightnessCurve", &Ending_Fade::brightnessCurve);
  r.method("ExitToMain", &Ending_Fade::ExitToMain);
}

void Ending_Fade::awake() {
  player = engine().findWithTag("Player");
  boxCol = gameObject()->getComponent<tv::BoxCollider>();
  if (end_exit) end_exit->onClick.addListener([this] { ExitToMain(); }, this);
}

void Ending_Fade::update() {
  if (!player || !bloom_comp) return;
  const float d = tv::math::distance(transform()->position(), player->transform().position());
  if (d >= kFarAway) return;
  bloom_comp->setEnabled(true);
  // With a curve of 0.3, distance 8 gives 0.6, distance 4 gives 1.8 and is cut to 1.5, and
  // anything from 10 outward gives 0.
  bloom_comp->intensity = std::clamp((playerDistance - d) * brightnessCurve, 0.0f, 1.5f);
}

void Ending_Fade::onTriggerEnter(tv::Collider& other) {
  if (other.gameObject()->tag != "Player") return;
  startRoutine(FadeToWhite());
}

void Ending_Fade::ExitToMain() { engine().scenes().loadScene(0); }

tv::Routine Ending_Fade::FadeToWhite() {
  // Off before the first wait, so walking in again cannot start a second fade.
  if (boxCol) boxCol->setEnabled(false);  // the walk-in happens once
  if (whiteImg) whiteImg->gameObject()->setActive(true);
  // The fade counts frames, not seconds.
  for (int k = 0; k <= 50; ++k) {
    // Alpha goes from 0 to 1 over 51 frames, so a higher frame rate shortens the fade.
    if (whiteImg) whiteImg->color = tv::Color(1, 1, 1, static_cast<float>(k) * 0.02f);
    co_await tv::wait::endOfFrame();
  }
  if (endCredits) {
    // Activated and made clear without a wait between, so the picture does not flash up before its
    // fade.
    endCredits->gameObject()->setActive(true);
    endCredits->color = tv::Color(1, 1, 1, 0);
  }
  for (int k = 0; k <= 50; ++k) {
    if (endCredits) endCredits->color = tv::Color(1, 1, 1, static_cast<float>(k) * 0.02f);
    co_await tv::wait::endOfFrame();
  }
  co_await tv::wait::seconds(2);
  if (end_exit) end_exit->gameObject()->setActive(true);
}
