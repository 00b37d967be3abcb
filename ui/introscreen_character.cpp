/*
 * Eases the figure between an on-screen and an off-screen pose, chosen anew each frame by whether
 * the main canvas is active. start sets the walking flag once, and update works from the
 * transform's current pose, so a change of canvas halfway simply turns the movement round.
 */
#include "ui/introscreen_character.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(introscreen_character) {
  r.field("startScreenPos", &introscreen_character::startScreenPos);
  r.field("offScreenPos", &introscreen_character::offScreenPos);
  r.field("startScreenAngles", &introscreen_character::startScreenAngles);
  r.field("offScreenAngles", &introscreen_character::offScreenAngles);
  r.field("mainCanvas", &introscreen_character::mainCanvas);
}

void introscreen_character::start() {
  anim = tv::Ref<tv::Animator>(getComponent<tv::Animator>());
  if (anim) anim->setBool("walking", true);
}

void introscreen_character::update() {
  const float dt = engine().time().deltaTime();
  const bool shown = mainCanvas && mainCanvas->activeInHierarchy();
  tv::Transform* t = transform();
  // At 0.02 seconds a frame, 5 * dt covers a tenth of the remaining way and the angles' 10 * dt a
  // fifth. A missing canvas counts as hidden.
  t->setPosition(tv::math::lerp(t->position(), shown ? startScreenPos : offScreenPos, 5 * dt));
  t->setEulerAngles(tv::math::lerp(t->eulerAngles(), shown ? startScreenAngles : offScreenAngles, 10 * dt));
}
