#pragma once
// The controller of the trainyard, graveyard and playground dreams. Created with its dream scene,
// it dresses the main camera for the dream (cinematic bloom, glitch, perspective), swaps the
// level's ambience for the dream's own and brings the avatar in (DreamTeleport). When the set
// piece calls StartTimerBackToReality, it counts down, glitches the screen, puts the avatar back
// beside its station, fades the dream's look out and unloads its scene. Every wait runs on game
// time, so a pause or a rewind holds it.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "story/DreamTeleport.h"

namespace tv {
class AudioSource;
class BloomEffect;
class Camera;
class CinematicBloomEffect;
class EdgeDetectionEffect;
}  // namespace tv
class Ambience_B;
class CameraControl;

class backToReality : public tv::Behaviour {
 public:
  static constexpr float secondsToTeleport = 2;  // from the glitch's start to the return
  static constexpr float kFadeStep = 0.04f;      // 25 passes of 0.1 s
  static constexpr float kFadeWait = 0.1f;
  static constexpr float kUnloadAfter = 5;

  tv::Vec3 teleport_destination{0};  // the return point
  float timerCount = 15;
  float glitchTimer = 1;
  bool started = false;

  tv::Ref<tv::AudioSource> DreamEject_sound;
  tv::Ref<tv::AudioSource> dream_ambience;
  tv::Ref<tv::AudioSource> normal_music;  // looked up on every swap
  tv::Ref<Ambience_B> ambienceScript;
  tv::Ref<GlitchEffect> glitch;

  tv::Ref<tv::Camera> cam;
  tv::Ref<CameraControl> camControl;
  tv::Ref<Input_script> camInput;
  tv::Ref<tv::BloomEffect> fastBloom;
  tv::Ref<tv::CinematicBloomEffect> cinematicBloom;
  tv::Ref<tv::EdgeDetectionEffect> edgeDetection;

  DreamTeleport teleport;

  void StartTimerBackToReality();
  // "dream" or "normal"; anything else only logs.
  void TransitionAmbience(const std::string& command);

  void start() override;

 private:
  tv::Routine Countdown();
  tv::Routine TeleportPlayerToPosition();
};
