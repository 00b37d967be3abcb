#include "core/BGM_Manager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(BGM_Manager) {}

void BGM_Manager::start() {
  tv::Engine& e = engine();
  const auto music = e.findAllWithTag("BGM");
  for (size_t i = 1; i < music.size(); ++i) {
    // Silenced now: the object itself only goes at the end of the frame.
    for (tv::AudioSource* s : music[i]->getComponentsInChildren<tv::AudioSource>(true)) s->stop();
    e.destroy(music[i]);
  }
}
