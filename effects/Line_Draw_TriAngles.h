#pragma once
// A ring of triangular teeth drawn as one line, slowly spinning about its yaw each physics step.
#include "engine/core/Component.h"
#include "engine/render/LineRenderer.h"

class Line_Draw_TriAngles : public tv::Behaviour {
 public:
  float largeR = 1, smallR = 0.8f;
  float angleApart = 5;     // degrees, half a tooth's base
  int numPointsLarge = 12;  // teeth (the last lies on the first)
  float spinSpeed = 0;      // degrees per physics step, drawn at start
  float spinAngle = 0;
  bool localSpin = true;

  void start() override;
  void fixedUpdate() override;
};
