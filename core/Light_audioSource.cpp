/*
 * Sets the source's volume each frame from the inverse of the distance to the player, doing
 * nothing while either is missing.
 */
#include "core/Light_audioSource.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(Light_audioSource) { r.field("volume_multiplier", &Light_audioSource::volume_multiplier); }

void Light_audioSource::start() {
  asource = getComponent<tv::AudioSource>();
  player = engine().findWithTag("Player");
}

void Light_audioSource::update() {
  tv::AudioSource* s = asource.get();
  tv::GameObject* p = player.get();
  if (!s || !p) return;
  const float d = tv::math::distance(transform()->position(), p->transform().position());
  // Standing on the light itself would divide by zero: that is full volume too.
  const float nearness = d > 1 ? 1 / d : 1.0f;
  // At 4 units with a multiplier of 0.5 this gives 0.25 * 0.5 = 0.125.
  s->volume = std::min(1.0f, nearness) * volume_multiplier;
}
