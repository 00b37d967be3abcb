#pragma once
// A hum on a light object that grows louder as the avatar comes near (full within one unit).
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tv {
class AudioSource;
}

class Light_audioSource : public tv::Behaviour {
 public:
  float volume_multiplier = 1;
  tv::Ref<tv::AudioSource> asource;
  tv::Ref<tv::GameObject> player;

  void start() override;
  void update() override;
};
