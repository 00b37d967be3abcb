#pragma once
// A scene marker with a box collider that only notes when the avatar bumps into it.
#include "engine/core/Component.h"

namespace tv {
class BoxCollider;
class Text;
}  // namespace tv

class Orvandel_roadblock : public tv::Behaviour {
 public:
  tv::Ref<tv::BoxCollider> boxCol;
  tv::Ref<tv::Text> status;
  tv::Ref<tv::GameObject> stopSign;

  void onInit() {}
  void onRoadblockButtonClicked() {}
  void onRoadblockDismissed() {}

  void start() override;
  void onCollisionEnter(const tv::Collision& c) override;
};
