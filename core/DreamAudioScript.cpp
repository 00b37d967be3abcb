/*
 * Polls two sources every frame and starts the silent one once the other has played past the
 * overlap mark.
 */
#include "core/DreamAudioScript.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(DreamAudioScript) { r.field("ambiences", &DreamAudioScript::ambiences); }

void DreamAudioScript::update() {
  if (ambiences.size() < 2) return;
  Alternate(ambiences[0].get(), ambiences[1].get());
}

void DreamAudioScript::Alternate(tv::AudioSource* a, tv::AudioSource* b) {
  if (!a || !b) return;
  // With both stopped, neither test passes, so one must already be playing.
  if (a->isPlaying() && a->time() > kOverlapAt && !b->isPlaying()) b->play();
  if (b->isPlaying() && b->time() > kOverlapAt && !a->isPlaying()) a->play();
}
