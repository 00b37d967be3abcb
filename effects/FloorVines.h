#pragma once
// A vine that creeps flat over the floor along a noise walk once the playground dream starts it.
#include "engine/core/Component.h"
#include "engine/render/TubeRenderer.h"

class FloorVines : public tv::Behaviour {
 public:
  void awake() override;
  // One more growth from the root; the dream calls it once, in the frame it shows the vine.
  void StartGrowing();
  tv::Routine Grow_Incrementally();

 private:
  tv::TubeRenderer* tr = nullptr;
  int vertexCount = 100;
  float startRadius = 0.5f;
  float endRadius = 0.1f;
  float perlinIncrement = 0.1f;
  float stepInterval = 0.06f;
  float randSize = 10;
};
