#pragma once
// A sprite that always faces the main camera.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class SpriteBillboard : public tv::Behaviour {
 public:
  void start() override;
  void update() override;

 private:
  tv::Ref<tv::GameObject> cam;
};
