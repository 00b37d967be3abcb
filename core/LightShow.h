#pragma once
// The level's mood light, on the directional light tagged "DirectionalLight". Its hue follows the
// avatar along the level, it brightens while the avatar is seen and turns red when the avatar
// dies or fails a terminal's mini-game.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

class CubeMover;
class Input_script;
namespace tv {
class Light;
}

class LightShow : public tv::Behaviour {
 public:
  // The stretch of level x along which the hue runs from kHueStart to kHueEnd.
  static constexpr float kLevelStartX = -150, kLevelLength = 1700;
  static constexpr float kHueStart = 0.48f, kHueEnd = 0.83f;

  tv::Ref<tv::Light> light_comp;
  tv::Ref<CubeMover> player_script;
  tv::Ref<Input_script> input_script;
  float hue = 0.5f;
  float newHue = 0.7f;
  float saturation = 0.3f;
  float value = 1;
  float lightIntensity_normal = 0.25f;
  float lightIntensity_detected = 0.4f;
  bool robotDance = false;  // story scenes drive the light themselves: sightings change nothing
  bool securityFail = false;
  float counter = 0;
  float colourChangeTimeAmount = 5;

  // Red at full strength for one second of real time, also while time stands still.
  void Fail_MiniGame();
  void Set_ShadowSetting();
  void ChangeColourChangeTimeAmount(float amount) { colourChangeTimeAmount = amount; }
  // The ending's red, pulsing light.
  void EndingLighting();
  // The hue for an avatar at level x.
  static float HueAt(float x);

  void awake() override;
  void start() override;
  void update() override;

 private:
  tv::Routine failRoutine();
  tv::Routine hueChange();
  tv::Routine endingPulse();
  tv::RoutineHandle failHandle_;
};
