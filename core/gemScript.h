#pragma once
// A gem: a spinning pick-up that adds 10 to the saved running total shown on the HUD.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace tv {
class AudioSource;
class Text;
}  // namespace tv

class gemScript : public tv::Behaviour {
 public:
  static inline const tv::Vec3 spinVector{0, 1, 0};
  tv::Ref<tv::Text> gemUI_textComp;  // the HUD counter
  tv::Ref<tv::AudioSource> gemSound;

  void start() override;
  void update() override;
  void onTriggerEnter(tv::Collider& other) override;

 private:
  bool taken_ = false;
};

// The HUD gem counter: shows the saved total at start.
class Gem_UI_text : public tv::Behaviour {
 public:
  tv::Ref<tv::Text> textComp;
  void start() override;
};
