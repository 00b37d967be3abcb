#include "core/DreamAudioScript.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(DreamAudioScript) { r.field("ambiences", &DreamAudioScript::ambiences); }

void DreamAudioScript::update() {
  if (ambiences.size() < 2) return;
  tv::AudioSource* a = ambiences[0].get();
  tv::AudioSource* b = ambiences[1].get();
  if (!a || !b) return;
  if (a->isPlaying() && a->time() > kOverlapAt && !b->isPlaying()) b->play();
  if (b->isPlaying() && b->time() > kOverlapAt && !a->isPlaying()) a->play();
}
