/*
 * Fades a black image over the screen. After start, update clears it by itself; Start_FadeIn and
 * Start_FadeOut run routines that take its place. The flag started marks the hand-over: once it is
 * true, update leaves the colour alone.
 */
#include "ui/FadeImage_canvas.h"

#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Graphic.h"

TOVIKA_COMPONENT(FadeImage_canvas) {}

void FadeImage_canvas::start() {
  img = getComponent<tv::Image>();
  if (!img) return;
  img->setEnabled(true);
  img->color = tv::Color(0, 0, 0, 1);
}

void FadeImage_canvas::update() {
  if (started || !img) return;
  img->color = tv::Color(0, 0, 0, alphaVal);
  // Falls by 1 per second, whatever the frame rate.
  alphaVal -= engine().time().deltaTime();
  if (alphaVal <= 0) {
    started = true;
    clearAndHide();
  }
}

void FadeImage_canvas::clearAndHide() {
  if (img) {
    img->color = tv::Color(0, 0, 0, 0);
    img->setEnabled(false);
  }
  gameObject()->setActive(false);
}

void FadeImage_canvas::Start_FadeIn() {
  // Ends a fade still under way, so that two routines do not write the colour in turn.
  stopAllRoutines();
  startRoutine(FadeInRoutine());
}

void FadeImage_canvas::Start_FadeOut() {
  stopAllRoutines();
  startRoutine(FadeOutRoutine());
}

// Destroys the object and does not just deactivate it, so no fade can follow.
void FadeImage_canvas::InActivateObject() { engine().destroy(gameObject()); }

tv::Routine FadeImage_canvas::FadeInRoutine() {
  // Looked up again in case the fade is asked for before start has found the image.
  if (!img) img = getComponent<tv::Image>();
  if (!img) co_return;
  started = true;  // the explicit fade takes over from the entry fade
  img->setEnabled(true);
  img->color = tv::Color(0, 0, 0, 1);
  // Twenty steps take alpha from 1 down to 0.05, one fixed time step apart; clearAndHide does the
  // last step to 0.
  for (int i = 0; i < 20; ++i) {
    img->color = tv::Color(0, 0, 0, 1 - 0.05f * i);
    co_await tv::wait::seconds(engine().time().fixedDeltaTime());
  }
  clearAndHide();
}

tv::Routine FadeImage_canvas::FadeOutRoutine() {
  if (!img) img = getComponent<tv::Image>();
  if (!img) co_return;
  started = true;
  img->setEnabled(true);
  for (int i = 0; i < 20; ++i) {
    img->color = tv::Color(0, 0, 0, 0.05f * i);
    // Waits a fifth as long per step as the fade-in. The loop ends at 0.95, so full black is set
    // after it.
    co_await tv::wait::seconds(engine().time().fixedDeltaTime() / 5);
  }
  img->color = tv::Color(0, 0, 0, 1);
}
