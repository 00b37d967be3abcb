/*
 * Stores four look values and three colour channels, each written unclamped by its own setter.
 * Until start runs, the look values are 0 and the colour is white.
 */
#pragma once
// A holder of mesh-look values that sliders can set.
#include "engine/core/Component.h"

class MeshParent : public tv::Behaviour {
 public:
  float SolidTranslucency = 0, noiseSize = 0, lineThickness = 0, lineTranslucency = 0;
  float r = 1, g = 1, b = 1;

  void start() override;
  void SetSolid(float v) { SolidTranslucency = v; }
  void SetNoise(float v) { noiseSize = v; }
  void SetLine(float v) { lineThickness = v; }
  void SetLineTrans(float v) { lineTranslucency = v; }
  void SetR(float v) { r = v; }
  void SetG(float v) { g = v; }
  void SetB(float v) { b = v; }
};
