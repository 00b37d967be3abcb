#pragma once
// A memory level's piece of furniture that tears loose once the chase boss has passed it: it
// floats to a random spot with a random turn, then goes. Memory sections add it to every piece.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

class memory_object_Float : public tv::Behaviour {
 public:
  static constexpr float range = 50;
  static constexpr float kFloatStep = 0.005f;  // of the float per physics step: about 200 steps
  static constexpr float kLinger = 10;         // seconds before the piece goes

  tv::Vec3 startPos{0}, randomPos{0}, startAngle{0}, randomAngle{0};
  tv::Ref<tv::GameObject> utility_obj;
  tv::Ref<tv::GameObject> boss_obj;
  bool floating = false;

  void start() override;
  void update() override;

 private:
  tv::Routine floatAway();
};
