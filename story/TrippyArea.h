#pragma once
// The graveyard dream's event. The avatar walking into the area (or the smoke trigger) begins it
// once: a coffin sinks into the ground in time with the into-light sound, the gravestone goes,
// the figures creep toward the avatar, hidden things and smoke appear, and 5 s later the way back
// to reality begins. Children named "…bird…" are left as they are; the others wait switched off.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

class backToReality;
class graveyard_tovika;
class Graveyard_headclick;
namespace tv {
class AudioSource;
class BoxCollider;
}  // namespace tv

class TrippyArea : public tv::Behaviour {
 public:
  static constexpr float kSinkSeconds = 1.519f;  // of the into-light sound
  static constexpr float kBeforeCountdown = 5;

  std::vector<tv::Ref<tv::GameObject>> children_distance, bird_distance;
  tv::Ref<tv::GameObject> child_trigger, smoke, graveStone_obj, player;
  std::vector<tv::Ref<graveyard_tovika>> g_tovika_scripts;
  tv::Ref<tv::AudioSource> intoLight_audio;
  tv::Ref<Graveyard_headclick> headClick_script;
  std::vector<tv::Ref<tv::BoxCollider>> smoke_glitch_boxCol_disable;
  tv::Ref<backToReality> backToReality_script;
  tv::Ref<tv::BoxCollider> box_col;
  bool childrenActivated = false, alreadyStarted = false;

  void awake() override;
  void start() override;
  void onTriggerEnter(tv::Collider& other) override;
  // Begins the event unless it has begun.
  void Start_TriggerEvent();
  // Sinking progress from the sound: its play time over 1.519 s, limited to [0, 1]; a sound
  // that is missing or has stopped counts as played through.
  float SinkProgress();

 private:
  tv::Routine Event();
  bool soundWarned_ = false;
};
