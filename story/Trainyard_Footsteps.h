#pragma once
// The trainyard's footsteps: a random clip of the list every `footsteps_time` seconds of game
// time, from the start until the yard's trigger stops them.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace tv {
class AudioClip;
}

class Trainyard_Footsteps : public tv::Behaviour {
 public:
  float footsteps_time = 0.5f;
  std::vector<std::shared_ptr<tv::AudioClip>> footstep_clips;

  void start() override;
  void StopFootSteps();

 private:
  tv::Routine steps();
};
