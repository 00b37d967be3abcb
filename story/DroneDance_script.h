#pragma once
// A drone of the dream show: dark and spinning until its turn, then lit, sinking in a small circle
// from high above to just over the floor.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tv {
class Light;
class MeshRenderer;
class SkinnedMeshRenderer;
}  // namespace tv

class DroneDance_script : public tv::Behaviour {
 public:
  float bladeAngle = 0, bodyAngle = 0;      // degrees
  float bladeSpeed = 0, bodySpinSpeed = 0;  // degrees per second, from the scene
  tv::Ref<tv::GameObject> prop1, prop2, prop3, prop4;
  std::vector<tv::Ref<tv::SkinnedMeshRenderer>> smrs;
  std::vector<tv::Ref<tv::MeshRenderer>> mrs;
  std::vector<tv::Ref<tv::Light>> lightComps;

  void start() override;
  void update() override;

  void StartRotating();
  void spinBodyAndBlades(float timeDif);
  tv::Routine AdjustLightIntensity();
  tv::Routine Do_rotation();
};
