#pragma once
// Two ambiences of a dream scene: from 36 s into one, the other starts, so they overlap to the
// end of the first one's clip and the dream never falls silent.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tv {
class AudioSource;
}

class DreamAudioScript : public tv::Behaviour {
 public:
  static constexpr float kOverlapAt = 36;
  std::vector<tv::Ref<tv::AudioSource>> ambiences;  // two, set in the scene

  void update() override;
  // One frame of the alternation; the playground dream runs the same on its own two tracks.
  static void Alternate(tv::AudioSource* a, tv::AudioSource* b);
};
