#pragma once
// The root of the cube dream: doors (direct children named "…Door…") stand on a circle of
// radius 9.75 around it, facing along it. It moves the avatar into the dream and, when a door is
// entered, back to reality once, then unloads its scene.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "story/DreamTeleport.h"

class Ambience_B;
class CubeMover;
class GlitchEffect;
class Input_script;
namespace tv {
class AudioSource;
class NavMeshAgent;
}  // namespace tv

class Rubik_Scene_script : public tv::Behaviour {
 public:
  static constexpr float kDoorRadius = 9.75f, kDoorHeight = 1.07f;

  std::vector<tv::Ref<tv::GameObject>> doors;
  tv::Vec3 teleport_destination{0};
  tv::Ref<tv::GameObject> player;
  tv::Ref<CubeMover> player_script;
  tv::Ref<tv::NavMeshAgent> player_agent;
  tv::Ref<Input_script> cam_input_script;
  tv::Ref<GlitchEffect> glitch;
  tv::Ref<Ambience_B> ambienceScript;
  tv::Ref<tv::AudioSource> bgmSource;

  void awake() override;
  void start() override;
  // The way back; only the first call starts it (a second door starts no second return).
  void StartTeleport();
  bool returning() const { return returning_; }

  // Door i of n on the circle: local position and the yaw it faces.
  static tv::Vec3 DoorPosition(int i, int n);

 private:
  tv::Routine returnRoutine();
  DreamTeleport teleport_;
  bool returning_ = false;
};
