/*
 * Keeps an ambience going by handing over between two sources. StartLoop picks the volume and
 * hand-over time by build index and plays A from the top; update then starts the other source when
 * one nears its end and shifts the volume across. playAmbience gates only update, so StopAmbience
 * also stops the sources themselves.
 */
#include "core/Ambience_B.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Scene.h"

TOVIKA_COMPONENT(Ambience_B) {
  r.field("asourceA", &Ambience_B::asourceA);
  r.field("asourceB", &Ambience_B::asourceB);
}

void Ambience_B::StartLoop() {
  tv::Scene* s = gameObject()->scene();
  const int index = s ? s->buildIndex : -1;
  // The intro sets the volume alone and keeps the repeatBufferTime it finds.
  if (index == kIntroScene) {
    volume = 0.5f;
  } else if (index == kEndingScene) {
    volume = 1;
    repeatBufferTime = 2.5f;
  } else {
    volume = 0.15f;
    repeatBufferTime = 8;
  }
  if (tv::AudioSource* b = asourceB.get()) b->volume = 0;
  if (tv::AudioSource* a = asourceA.get()) {
    a->volume = volume;
    a->setTime(0);
    a->play();
  }
}

void Ambience_B::StopAmbience() {
  for (tv::AudioSource* s : {asourceA.get(), asourceB.get()})
    if (s) {
      s->volume = 0;
      s->stop();
    }
  playAmbience = false;
}

void Ambience_B::StartAmbience() {
  if (tv::AudioSource* a = asourceA.get()) {
    a->volume = volume;
    a->setTime(0);
    a->play();
  }
  if (tv::AudioSource* b = asourceB.get()) b->stop();
  playAmbience = true;
}

namespace {
// With a 60 second clip and 8 seconds this holds past 52; a stopped source never qualifies.
bool inLastSeconds(const tv::AudioSource& s, float seconds) {
  return s.isPlaying() && s.clip && s.time() > s.clip->length() - seconds;
}
}  // namespace

void Ambience_B::update() {
  tv::AudioSource* a = asourceA.get();
  tv::AudioSource* b = asourceB.get();
  if (!playAmbience || !a || !b) return;
  const float dt = engine().time().deltaTime();
  if (inLastSeconds(*a, repeatBufferTime)) {
    if (!b->isPlaying()) b->play();
    // Each frame closes a share dt of the remaining gap, so the fade slows as it nears its target:
    // at 60 frames a second about 8% is left after 2.5 seconds.
    a->volume = tv::math::lerp(a->volume, 0.0f, dt);
    b->volume = tv::math::lerp(b->volume, volume, dt);
  }
  if (inLastSeconds(*b, repeatBufferTime)) {
    if (!a->isPlaying()) a->play();
    a->volume = tv::math::lerp(a->volume, volume, dt);
    b->volume = tv::math::lerp(b->volume, 0.0f, dt);
  }
}
