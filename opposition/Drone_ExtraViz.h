#pragma once
// The drone's flickering beams: sixteen points drawn as eight pairs, one pair redrawn per tick of
// 0.03 s toward a random spot on the floor; pair 0 stays at the origin and every eighth tick
// draws nothing, so seven beams show. The flicker draws from its own stream (seeded once from
// the engine's at start): the engine's is the one the robots patrol by.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"

namespace tv {
class LineRenderer;
}

class Drone_ExtraViz : public tv::Behaviour {
 public:
  static constexpr float radiusMax = 4.5f;
  static constexpr int kPoints = 16;

  tv::Ref<tv::LineRenderer> lr;
  float updateThresh = 0.03f;
  float lineUpdateTimer = 0;
  int lineNum = 0;
  tv::Random rng;

  void start() override;
  void update() override;
};
