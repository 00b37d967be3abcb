#pragma once
// The intro's drone hum: several looping drone sounds taking turns, each playing a while before
// the next one starts.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tv {
class AudioSource;
}

class Intro_drones : public tv::Behaviour {
 public:
  std::vector<tv::Ref<tv::AudioSource>> asource_children;
  int currentlyPlayingNum = 0;
  float nextTrackTiming = 7;
  bool playDrone = true;

  void start() override;
  void update() override;
  void MuteDrones() { playDrone = false; }
  tv::Routine FadeOutDrones();
};
