#pragma once
// The ending area: light swells as the avatar nears, and walking in fades the screen to white,
// shows the credits picture and, 2 s later, the exit button.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tv {
class BloomEffect;
class BoxCollider;
class Button;
class Image;
}  // namespace tv

class Ending_Fade : public tv::Behaviour {
 public:
  static inline float playerDistance = 10;
  static constexpr float kFarAway = 100;  // beyond this the light is left alone
  tv::Ref<tv::Image> whiteImg, endCredits;
  tv::Ref<tv::Button> end_exit;
  tv::Ref<tv::BloomEffect> bloom_comp;
  float brightnessCurve = 0.3f;
  tv::Ref<tv::GameObject> player;
  tv::Ref<tv::BoxCollider> boxCol;

  void awake() override;
  void update() override;
  void onTriggerEnter(tv::Collider& other) override;
  void ExitToMain();
  tv::Routine FadeToWhite();
};
