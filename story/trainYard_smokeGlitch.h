#pragma once
// The trainyard's trigger: the figures float up, the giant hands and whatever else the scene
// lists come on, the footsteps stop and the walk-in sound plays. It has no guard of its own: the
// scene lists the trigger's own box among those to switch off.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class Trainyard_Footsteps;
namespace tv {
class AudioSource;
class BoxCollider;
}  // namespace tv

class trainYard_smokeGlitch : public tv::Behaviour {
 public:
  std::vector<tv::Ref<tv::GameObject>> activateObjects;
  std::vector<tv::Ref<tv::BoxCollider>> disableBoxColliders;
  tv::Ref<tv::AudioSource> train_player_walksInt_sound;
  tv::Ref<Trainyard_Footsteps> footsteps_script;

  void awake() override;
  void onTriggerEnter(tv::Collider& other) override;
};
