#pragma once
// The boss's landing marker on the floor: follows the boss in x and z; the boss colours its lines.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class Boss_Landing_Target : public tv::Behaviour {
 public:
  tv::Ref<tv::GameObject> boss_obj;
  void update() override;
};
