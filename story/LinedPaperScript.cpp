/*
 * Opens and closes a paper overlay by scaling its image and text together in two short coroutines.
 * A collision with the player activates the canvas and starts the zoom, which sets
 * AlreadyInteractedWith only at its end. That flag then lets update accept a tap and rejects later
 * collisions. Closing deactivates the canvas, after which update ignores taps.
 */
#include "story/LinedPaperScript.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Registry.h"
#include "engine/ui/RectTransform.h"

TOVIKA_COMPONENT(LinedPaperScript) { r.field("PaperCanvas", &LinedPaperScript::PaperCanvas); }

void LinedPaperScript::start() {
  tv::GameObject* c = PaperCanvas.get();
  // Both parts are fetched by child index, so two children are required; with fewer, the
  // references stay empty and setScales does nothing.
  if (!c || c->transform().childCount() < 2) {
    engine().log().warn("LinedPaperScript " + gameObject()->name + ": PaperCanvas needs the paper image and its text");
    return;
  }
  paperImg = c->transform().child(0)->gameObject()->getComponent<tv::RectTransform>();
  paperText = c->transform().child(1)->gameObject()->getComponent<tv::RectTransform>();
  setScales(0);
}

void LinedPaperScript::setScales(float s) {
  if (paperImg) paperImg->transform()->setLocalScale(tv::Vec3(s));
  if (paperText) paperText->transform()->setLocalScale(tv::Vec3(s));
}

void LinedPaperScript::onCollisionEnter(const tv::Collision& c) {
  if (AlreadyInteractedWith || !c.gameObject || !c.gameObject->compareTag("Player")) return;
  if (PaperCanvas) PaperCanvas->setActive(true);
  // The flag is not set until the zoom has finished, so the box is disabled at once to keep
  // another bump from starting a second zoom.
  if (tv::BoxCollider* box = getComponent<tv::BoxCollider>()) box->setEnabled(false);
  startRoutine(ZoomElements());
}

void LinedPaperScript::update() {
  tv::Input* in = engine().service<tv::Input>();
  if (!in || !PaperCanvas || !PaperCanvas->activeSelf() || !AlreadyInteractedWith) return;
  bool tap = in->getMouseButtonDown(0);
  // Mouse and touch are merged into one flag, so a tap reported by both starts a single closing
  // routine.
  for (const tv::Touch& t : in->touches()) tap = tap || t.phase == tv::TouchPhase::Began;
  if (tap) startRoutine(ZoomOutElements());
}

tv::Routine LinedPaperScript::ZoomElements() {
  // Ten frames step through 0, 0.1 and so on to 0.9; no wait follows the last, so 1 replaces 0.9
  // in the same frame.
  for (int i = 0; i < 10; ++i) {
    co_await tv::wait::endOfFrame();
    setScales(static_cast<float>(i) / 10);
  }
  setScales(1);
  AlreadyInteractedWith = true;
}

tv::Routine LinedPaperScript::ZoomOutElements() {
  for (int i = 10; i > 0; --i) {
    co_await tv::wait::endOfFrame();
    setScales(static_cast<float>(i) / 10);
  }
  setScales(0);
  if (PaperCanvas) PaperCanvas->setActive(false);
}
