#pragma once
// The second ambience on the object tagged "AudioFolder": two sources of one clip take turns,
// each fading in during the other's last seconds, so the loop never audibly restarts. A rewind
// silences it.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tv {
class AudioSource;
}

class Ambience_B : public tv::Behaviour {
 public:
  static constexpr int kEndingScene = 50;
  static constexpr int kIntroScene = 51;

  tv::Ref<tv::AudioSource> asourceA, asourceB;  // set in the scene; neither loops
  float volume = 0.15f;
  float repeatBufferTime = 8;  // seconds before a clip's end at which the other one fades in
  bool playAmbience = true;

  void StopAmbience();
  void StartAmbience();
  // The loop's set-up, also used by set pieces to restart it from the top.
  void StartLoop();

  void start() override { StartLoop(); }
  void update() override;
};
