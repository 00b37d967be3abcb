/*
 * Switches an audio source from its looping clip to a one-shot clip when the registered method is
 * called. With no clip to switch to, the loop is still ended.
 */
#include "story/Graveyard_headclick.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(Graveyard_headclick) {
  r.field("postImpact", &Graveyard_headclick::postImpact);
  r.method("Switch_to_postImpact", &Graveyard_headclick::Switch_to_postImpact);
}

void Graveyard_headclick::Switch_to_postImpact() {
  tv::AudioSource* s = getComponent<tv::AudioSource>();
  if (!s || !postImpact) {
    engine().log().warn("Graveyard_headclick on " + gameObject()->name + ": no audio source or after-impact clip");
    if (s) s->loop = false;
    return;
  }
  // Looping is a setting of the source, not the clip, so left on it would repeat the new clip too.
  s->loop = false;
  s->clip = postImpact;
  s->stop();
  s->setTime(0);
  s->play();
}
