#pragma once
// A figure that shows itself for one single frame every 5 to 20 seconds.
#include "engine/core/Component.h"

namespace tv {
class MeshRenderer;
}

class Prison_Tovika : public tv::Behaviour {
 public:
  tv::Ref<tv::MeshRenderer> mr;

  tv::Routine blinkRandomly();

  void start() override;
};
