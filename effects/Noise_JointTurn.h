#pragma once
// A joint turning on noise about the axes switched on, around its start angles.
#include "engine/core/Component.h"

class Noise_JointTurn : public tv::Behaviour {
 public:
  bool xTurn = false, yTurn = false, zTurn = false;
  float xRange = 0, yRange = 0, zRange = 0;
  float startX = 0, startY = 0, startZ = 0;
  float speedMult = 3;
  float overallAmplitude = 1;

  void start() override;
  void update() override;

 private:
  float randomX = 0, randomY = 0, randomZ = 0;
  float x = 0, y = 0, z = 0;
};
