/*
 * Runs the graveyard event once. awake sorts the children and hides those that are not birds,
 * start collects the avatar and the figures, and either the trigger or a call to
 * Start_TriggerEvent launches Event. That routine lowers the coffin by SinkProgress, which reads
 * the sound's own clock, then swaps the scenery and hands over to backToReality_script.
 */
#include "story/TrippyArea.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Registry.h"
#include "story/Graveyard_headclick.h"
#include "story/backToReality.h"
#include "story/graveyard_tovika.h"

TOVIKA_COMPONENT(TrippyArea) {
  r.field("child_trigger", &TrippyArea::child_trigger);
  r.field("smoke", &TrippyArea::smoke);
  r.field("graveStone_obj", &TrippyArea::graveStone_obj);
  r.field("intoLight_audio", &TrippyArea::intoLight_audio);
  r.field("headClick_script", &TrippyArea::headClick_script);
  r.field("smoke_glitch_boxCol_disable", &TrippyArea::smoke_glitch_boxCol_disable);
  r.field("backToReality_script", &TrippyArea::backToReality_script);
  r.method("Start_TriggerEvent", &TrippyArea::Start_TriggerEvent);
}

void TrippyArea::awake() {
  box_col = getComponent<tv::BoxCollider>();
  children_distance.clear();
  bird_distance.clear();
  for (tv::Transform* c : transform()->children()) {
    tv::GameObject* go = c->gameObject();
    if (tv::format::contains(go->name, "bird"))
      bird_distance.emplace_back(go);
    else
      children_distance.emplace_back(go);
  }
  // Birds are left out. If the coffin and the smoke are direct children, they are hidden here too,
  // and Event switches them on when their turn comes.
  for (tv::GameObject* go : tv::live(children_distance)) go->setActive(false);
}

void TrippyArea::start() {
  player = engine().findWithTag("Player");
  g_tovika_scripts.clear();
  for (graveyard_tovika* g : engine().findObjectsOfType<graveyard_tovika>()) g_tovika_scripts.emplace_back(g);
}

void TrippyArea::onTriggerEnter(tv::Collider& other) {
  if (!other.gameObject()->compareTag("Player") || alreadyStarted || childrenActivated) return;
  // Done on this path only: a direct call to Start_TriggerEvent leaves these boxes as they are.
  for (tv::BoxCollider* c : tv::live(smoke_glitch_boxCol_disable)) c->setEnabled(false);
  Start_TriggerEvent();
}

void TrippyArea::Start_TriggerEvent() {
  if (alreadyStarted || childrenActivated) return;
  startRoutine(Event());
}

float TrippyArea::SinkProgress() {
  tv::AudioSource* s = intoLight_audio.get();
  if (!s || !s->clip || !s->isPlaying()) {
    // Without the sound the coffin would never reach the ground, and the dream never return.
    if (!soundWarned_)
      engine().log().warn("TrippyArea on " + gameObject()->name +
                          ": the into-light sound is missing or ended early; the coffin sinks at once");
    soundWarned_ = true;
    return 1;
  }
  // At 0.7595 s of play time this gives 0.5; from 1.519 s on it stays 1.
  return tv::math::clamp01(s->time() / kSinkSeconds);
}

tv::Routine TrippyArea::Event() {
  // Both flags are set before the first wait, so a second trigger or call finds the event already
  // begun.
  childrenActivated = true;
  if (tv::GameObject* c = child_trigger.get()) c->setActive(true);
  if (tv::BoxCollider* b = box_col.get()) b->setEnabled(false);
  if (Graveyard_headclick* h = headClick_script.get()) h->Switch_to_postImpact();
  alreadyStarted = true;
  if (tv::AudioSource* s = intoLight_audio.get()) {
    s->stop();
    s->setTime(0);
    s->play();
  }
  tv::GameObject* coffin = child_trigger.get();
  const float startY = coffin ? coffin->transform().position().y : 0;
  // The height is the world y. A coffin starting at y = 2 stands at 1 when progress is 0.5 and at
  // 0 when it is 1. With no coffin, or one already at or below 0, the loop is skipped. The
  // reference is tested again on each pass because the object may be gone after a wait.
  while (child_trigger && child_trigger->transform().position().y > 0) {
    tv::Transform& t = child_trigger->transform();
    tv::Vec3 p = t.position();
    p.y = tv::math::lerp(startY, 0.0f, SinkProgress());
    t.setPosition(p);
    if (p.y <= 0) break;
    co_await tv::wait::realSeconds(1.0f / 60);
  }
  if (tv::GameObject* g = graveStone_obj.get()) g->setActive(false);
  for (graveyard_tovika* g : tv::live(g_tovika_scripts)) g->Start_ClumpUpToPlayer();
  if (tv::GameObject* c = child_trigger.get()) c->setActive(false);
  if (tv::GameObject* s = smoke.get()) s->setActive(true);
  // The coffin has just been switched off and must not come back with the rest; the smoke is
  // already on.
  for (tv::GameObject* go : tv::live(children_distance))
    if (go != child_trigger.get() && go != smoke.get()) go->setActive(true);
  co_await tv::wait::seconds(kBeforeCountdown);
  if (backToReality* b = backToReality_script.get())
    b->StartTimerBackToReality();
  else
    engine().log().warn("TrippyArea on " + gameObject()->name + ": no backToReality, the dream does not return");
}
