/*
 * Registers the listener with the engine's audio service while it is enabled, does nothing when
 * there is no such service, and exposes its volume to scenes.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"

namespace tv {

AudioListener::AudioListener() { setTypeName(*this, "AudioListener"); }

void AudioListener::onEnable() {
  if (Audio* a = engine().service<Audio>()) a->add(this);
}

void AudioListener::onDisable() {
  if (Audio* a = engine().service<Audio>()) a->remove(this);
}

TOVIKA_COMPONENT_NAMED(tv::AudioListener, AudioListener) { r.field("volume", &tv::AudioListener::volume); }

}  // namespace tv
