#pragma once
// A joint-chain solver: turns the joints above this object (the chain's end) so that the end
// reaches toward a target, a few cyclic passes per frame, each joint held within its limit of
// turn away from the pose it had when the solver woke.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace tv {

class AnimationService;
class GameObject;

class IKSolver : public Component {
 public:
  ~IKSolver() override;

  Ref<GameObject> target;
  int chainLength = 2;  // joints above the end that turn
  int iterations = 8;
  float tolerance = 0.01f;         // world units
  float weight = 1;                // 0 leaves the pose, 1 reaches fully
  std::vector<float> angleLimits;  // degrees per joint, end's parent first; missing or 0: free

  // One solve of the chain toward the target.
  void solve();

  void awake() override;
  void onEnable() override;
  void onDisable() override;

  AnimationService* registeredWith = nullptr;

 private:
  std::vector<Quat> rest_;  // local rotations of the joints at wake
};

}  // namespace tv
