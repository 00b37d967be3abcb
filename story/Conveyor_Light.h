#pragma once
// The belt's spinning light; the intro turns it red and racing at the end of the hold.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tv {
class Light;
}

class Conveyor_Light : public tv::Behaviour {
 public:
  tv::Ref<tv::Light> lightComp;
  float angle = 0;  // degrees
  float speed = 10;
  bool noLight = false;

  void start() override;
  void update() override;
  void Activate_RedLight();
};
