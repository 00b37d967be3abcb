/*
 * Runs the door as one endless routine started on waking: the parts grow from zero scale, then the
 * hinge swings open and shut with random pauses between. The trigger is on just for the pause
 * after an opening swing. A walk-in is handled beside that routine, which keeps cycling while the
 * sounds fade and the scene root starts its teleport.
 */
#include "story/Dream_Door.h"

#include <string>

#include "effects/DecorIdle.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Registry.h"
#include "story/Rubik_Scene_script.h"

TOVIKA_COMPONENT(Dream_Door) {
  r.field("doorOpenedV3", &Dream_Door::doorOpenedV3);
  r.field("doorClosedV3", &Dream_Door::doorClosedV3);
  r.field("doorAppear", &Dream_Door::doorAppear);
  r.field("rubik_eject", &Dream_Door::rubik_eject);
  r.field("rubikSpinningSound", &Dream_Door::rubikSpinningSound);
}

// Parts are found by child index, so reordering the children in the scene breaks the door. A
// missing part is only logged here; the later steps test for it and go on without it.
void Dream_Door::awake() {
  tv::Transform* t = transform();
  boxCol = getComponent<tv::BoxCollider>();
  auto childSound = [&](int i) -> tv::AudioSource* {
    return i < t->childCount() ? t->child(i)->gameObject()->getComponent<tv::AudioSource>() : nullptr;
  };
  if (kHingeChild < t->childCount()) doorHinge = t->child(kHingeChild)->gameObject();
  doorOpen = childSound(kOpenSoundChild);
  doorClose = childSound(kCloseSoundChild);
  rubik_parent_scene_script = gameObject()->getComponentInParent<Rubik_Scene_script>();
  std::string missing;
  if (!boxCol) missing += " trigger";
  if (!doorHinge) missing += " hinge (child 7)";
  if (!doorOpen || !doorClose) missing += " door sounds (children 8, 9)";
  if (!rubik_parent_scene_script) missing += " Rubik_Scene_script above it";
  if (!missing.empty()) engine().log().warn("Dream_Door on " + gameObject()->name + ": no" + missing);
  startRoutine(doorCycle());
}

void Dream_Door::setTrigger(bool on) {
  if (tv::BoxCollider* c = boxCol.get()) c->setEnabled(on);
}

void Dream_Door::play(tv::AudioSource* s) {
  if (s) s->play();
}

tv::Routine Dream_Door::doorCycle() {
  // These are raw pointers taken once, so the parts must outlive the growth loop below.
  parts_.clear();
  decor::subtree(transform(), parts_);
  fullScales_.clear();
  for (tv::Transform* p : parts_) {
    // The full scale has to be saved before it is zeroed, as the growth loop uses it as its
    // target.
    fullScales_.push_back(p->localScale());
    p->setLocalScale(tv::Vec3(0));
  }
  setTrigger(false);
  co_await tv::wait::realSeconds(kHiddenFor);
  play(doorAppear.get());
  // Each step blends from the current scale, not from zero, so the growth is far from linear. With
  // a full scale of 1, a = 0.01 gives 0.01 and a = 0.02 gives 0.0298, and by a = 0.3 less than 1
  // percent is still to go.
  for (float a = 0; a <= 1; a += 0.01f) {
    for (size_t i = 0; i < parts_.size(); ++i)
      parts_[i]->setLocalScale(tv::math::lerp(parts_[i]->localScale(), fullScales_[i], a));
    co_await tv::wait::fixedStep();
  }
  co_await tv::wait::realSeconds(3);
  cycled = true;
  tv::Random& rnd = engine().random();
  co_await tv::wait::realSeconds(rnd.range(3.0f, 10.0f));
  while (true) {
    play(doorOpen.get());
    co_await swingHinge(doorOpenedV3);
    setTrigger(true);
    co_await tv::wait::realSeconds(rnd.range(1.0f, 5.0f));
    setTrigger(false);
    play(doorClose.get());
    co_await swingHinge(doorClosedV3);
    co_await tv::wait::realSeconds(rnd.range(3.0f, 10.0f));
  }
}

// Eases like the growth loop, blending from the current rotation towards the target. The hinge is
// looked up on every step, so losing it mid-swing leaves the timing of the cycle unchanged.
tv::Routine Dream_Door::swingHinge(const tv::Vec3& to) {
  const tv::Quat target = tv::math::euler(to);
  for (float a = 0; a <= 1; a += 0.01f) {
    if (tv::GameObject* h = doorHinge.get())
      h->transform().setLocalRotation(tv::math::slerp(h->transform().localRotation(), target, a));
    co_await tv::wait::fixedStep();
  }
}

void Dream_Door::onTriggerEnter(tv::Collider& other) {
  if (!other.gameObject()->compareTag("Player")) return;
  // Switched off at once so that one opening cannot start the teleport twice.
  setTrigger(false);
  startRoutine(soundFade());
  if (Rubik_Scene_script* root = rubik_parent_scene_script.get()) root->StartTeleport();
  play(rubik_eject.get());
}

tv::Routine Dream_Door::soundFade() {
  // The door sounds shrink from whatever volume they have, while the spinning sound is set
  // outright and so starts from 1. Nothing in this class raises the volumes again, so later swings
  // of this door are practically silent.
  for (float v = 0; v <= 1; v += 0.05f) {
    for (tv::AudioSource* s : {doorOpen.get(), doorClose.get()})
      if (s) s->volume = tv::math::lerp(s->volume, 0.0f, v);
    if (tv::AudioSource* s = rubikSpinningSound.get()) s->volume = 1 - v;
    co_await tv::wait::realSeconds(1.0f / 60);
  }
}
