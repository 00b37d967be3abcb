/*
 * Marks its object in awake, ahead of any later scene load.
 */
#include "core/AudioDestroySetting.h"

#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(AudioDestroySetting) {}

void AudioDestroySetting::awake() { engine().dontDestroyOnLoad(gameObject()); }
