#pragma once
// A portal back into the campaign: walking within 5 units darkens the screen for 1.2 s, then the
// campaign loads at checkpoint 17.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace tv {
class Image;
}

class BackToMainGame : public tv::Behaviour {
 public:
  static constexpr float kReach = 5;
  static constexpr float kFadeEnd = 1.2f;
  static constexpr int kCheckpoint = 17;

  tv::Ref<tv::GameObject> player;
  bool loading = false;
  tv::Ref<tv::Image> whiteImg;

  void start() override;
  void update() override;

 private:
  tv::Routine fade();
};
