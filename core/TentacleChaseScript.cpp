/*
 * Gives the object's audio source one random clip at start; it only assigns the clip and leaves
 * playback to others, and with no clips the source keeps its own.
 */
#include "core/TentacleChaseScript.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(TentacleChaseScript) { r.field("chaseClips", &TentacleChaseScript::chaseClips); }

void TentacleChaseScript::start() {
  tv::AudioSource* s = getComponent<tv::AudioSource>();
  if (!s) {
    engine().log().warn("chase sound: \"" + gameObject()->name + "\" has no audio source");
    return;
  }
  if (chaseClips.empty()) return;
  const int i = engine().random().range(0, static_cast<int>(chaseClips.size()));
  s->clip = chaseClips[static_cast<size_t>(i)];
}
