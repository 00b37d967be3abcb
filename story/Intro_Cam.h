#pragma once
// The intro's camera: sinks onto the belt, glides along it, brakes over the flat figure, holds
// while it flickers away (the belt light turns red, the lying copy twitches), rolls out and rises
// to show the error canvas. Every move is per physics step.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace tv {
class AudioSource;
class SpriteRenderer;
}  // namespace tv
class Conveyor_Light;
class Conveyor_Texture;
class Conveyor_hack_button;
class Intro_Tovika_script;
class Intro_drones;

class Intro_Cam : public tv::Behaviour {
 public:
  tv::Ref<Conveyor_Light> conveyor_light_script;
  tv::Ref<Intro_Tovika_script> intro_tovika_script;
  std::vector<tv::Ref<Conveyor_Texture>> conveyor_texture_scripts;
  tv::Ref<tv::GameObject> errorMsgCanvas;
  tv::Ref<tv::SpriteRenderer> introTovika_sr;
  tv::Ref<Intro_drones> intro_drone_soundScript;
  tv::Ref<tv::AudioSource> shadowFlicker_sound, cameraRedZoom_sound;
  tv::Ref<Conveyor_hack_button> conveyor_hack_button_script;
  bool started = false;
  float movementSpeedMax = 0.25f, movementSpeed = 0.1f, decSpeed = 0;
  bool activated = false;
  float timer = 0;
  tv::Color inactiveColor{0, 0, 0, 0};
  float exitMultiplier = 5, exitMultiplierRotation = 10;

  // Which state the sequence is in (0 wait ... 7 done), for whoever watches it.
  int state() const { return state_; }

  void awake() override;
  tv::Routine CameraMove();

 private:
  int state_ = 0;
};
