#pragma once
// A plus-coin: a spinning pick-up worth one upgrade point on the skill screen. Collected, its coin
// shrinks and rises under the caption "UPGRADE ++" and is gone for good.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace tv {
class BoxCollider;
class Text;
}  // namespace tv

class PlusCoinScript : public tv::Behaviour {
 public:
  int number = 0;  // given by the parent
  std::string saveString;
  float yAngle = 0;
  tv::Ref<tv::BoxCollider> boxCol;
  tv::Ref<tv::GameObject> childMeshObj_trans;  // child 0, the coin
  tv::Ref<tv::GameObject> spriteObj;           // child 2
  tv::Ref<tv::GameObject> canvasObj;
  tv::Ref<tv::Text> canvas_text;
  tv::Ref<tv::GameObject> player;

  void start() override;
  void update() override;
  void onTriggerEnter(tv::Collider& other) override;

 private:
  bool collected_ = false;
};

class PlusCoinParent : public tv::Behaviour {
 public:
  std::vector<tv::Ref<PlusCoinScript>> plusCoinScripts;
  void awake() override;
};
