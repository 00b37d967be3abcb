#pragma once
// A figure of the playground dream: dim and softly pulsing until the avatar comes within 3 units
// (ground plane), then lit and jerking its limbs for good. A figure named "…Encouraging…", or one
// under a "…Dummy_player…" parent, jerks from the start in its own materials.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace tv {
class Material;
class SkinnedMeshRenderer;
}  // namespace tv

class Limb_Jerking_script : public tv::Behaviour {
 public:
  static constexpr float kLightUpDistance = 3;
  static constexpr int kSlots = 3;
  static constexpr const char* kDimMaterial = "materials/dummy_player_Encouraging_dim";

  std::vector<tv::Ref<tv::GameObject>> jerkingLimbs;
  bool shakeIt = false;
  float dist = 100;
  bool IsEncouraging = false;
  bool IsDummyPlayer = false;
  tv::Ref<tv::SkinnedMeshRenderer> smr;
  std::shared_ptr<tv::Material> brightmat, dim_mat;
  tv::Color dimA{0, 0.0102f, 0.0555f, 1};
  tv::Color dimB{0, 0.2196f, 0.3137f, 1};
  float sinVal = 0;
  tv::Ref<tv::GameObject> player;

  bool Get_ShakeIt() const { return shakeIt; }

  void start() override;
  void update() override;
  void fixedUpdate() override;

 private:
  void setSlots(const std::shared_ptr<tv::Material>& m);
  bool jerking_ = false;  // lit by the avatar (playground figures only)
};
