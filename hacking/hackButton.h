#pragma once
// The hack input on the HUD (tag "hackButton"). Everything hackable asks one question of it each
// frame or physics step: is `pressed` held? Auto-hack holds it whenever time runs and the avatar
// lives, so whether a thing is actually being hacked is decided by that thing's own distance test.
// The touch-held form of the button stays for a manual mode; the input hub keeps taps on it from
// moving the avatar.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class CubeMover;
class UI_script;
namespace tv {
class AudioSource;
class Image;
class RectTransform;
struct Sprite;
}  // namespace tv

class hackButton : public tv::Behaviour {
 public:
  // Seconds of each half of the icon blink.
  static inline float timerChangeRate = 0.4f;

  bool pressed = false;
  bool autoHack = false;
  tv::Ref<tv::Image> image_comp;     // child 0: the hack icon
  tv::Ref<tv::Image> buttonImgComp;  // child 1: the button face
  tv::Ref<tv::RectTransform> rect;
  std::shared_ptr<tv::Sprite> mobileHack, desktopHack, hackOpen;
  float iconTimer = 0;
  tv::Color altColor{1, 1, 1, 0.15f};
  tv::Ref<tv::AudioSource> hackAura;
  tv::Ref<tv::AudioSource> hackAuraEngage_sound;
  bool hackAuraEngagePlayed = false;
  tv::Ref<CubeMover> player_script;
  tv::Ref<UI_script> parent_uiScript;

  // Auto-hack stays on for the life of the scene; this only reports it.
  bool Toggle_Autohack() const { return autoHack; }
  // Blink the icon, or settle it.
  void ShowIcon();
  void HideIcon();

  void awake() override;
  void start() override;
  void update() override;
};
