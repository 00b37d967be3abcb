#pragma once
// A hidden crowd that appears, standing still, when the avatar walks in, while every sound but
// the dance, the typing and the claps fades away.
#include <vector>

#include "engine/core/Component.h"

class Clapper_group_script : public tv::Behaviour {
 public:
  std::vector<tv::Ref<tv::GameObject>> children;

  tv::Routine VolumeDecrease();

  void start() override;
  void onTriggerEnter(tv::Collider& other) override;
};
