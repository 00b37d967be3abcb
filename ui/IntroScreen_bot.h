#pragma once
// The robot beside the title menu: its arms wave along noise curves; it stands at the right of the
// screen while the main menu canvas shows and slides out beyond the right edge when it hides.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace tv {
class Camera;
}

class IntroScreen_bot : public tv::Behaviour {
 public:
  static constexpr float kDepth = 2.43f;

  tv::Ref<tv::GameObject> armL, armR;
  float armLAngle = 0, armRAngle = 0;
  tv::Vec3 armLEuler{0}, armREuler{0};
  float noiseArmL = 0, noiseArmR = 0;
  tv::Vec3 startScreenPosition{0}, offScreenPosition{0};
  tv::Vec3 startScreenAngles{0, 240.65f, 0};
  tv::Vec3 offScreenAngles{0, 90, 0};
  tv::Ref<tv::Camera> cam;
  tv::Ref<tv::GameObject> mainCanvas;

  void UpdateArmAngle(float timeDif);

  void start() override;
  void update() override;
};
