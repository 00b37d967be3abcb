#pragma once
// A door that swings open on its hinge (the parent) the first time anything bumps it.
#include "engine/core/Component.h"

namespace tv {
class AudioSource;
}

class Moving_door : public tv::Behaviour {
 public:
  static constexpr int kSteps = 500;
  static constexpr float kOpenYaw = -175;

  bool opened = false;
  tv::Ref<tv::AudioSource> asource;

  tv::Routine SpinDoorOpen();

  void awake() override;
  void onCollisionEnter(const tv::Collision& c) override;
};
