#pragma once
// The chase sound of a set piece: one of its clips, picked at random each time the scene plays.
#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace tv {
class AudioClip;
}

class TentacleChaseScript : public tv::Behaviour {
 public:
  std::vector<std::shared_ptr<tv::AudioClip>> chaseClips;

  void start() override;
};
