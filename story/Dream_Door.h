#pragma once
// A door of the cube dream: it grows out of nothing 10 s after it first wakes, then opens and
// closes at random. Only while it stands fully open is its trigger on; walking in takes the avatar
// back to reality through the scene's root (Rubik_Scene_script). Hinge at child 7, the open and
// close sounds on children 8 and 9.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

class Rubik_Scene_script;
namespace tv {
class AudioSource;
class BoxCollider;
}  // namespace tv

class Dream_Door : public tv::Behaviour {
 public:
  static constexpr float kHiddenFor = 10;
  static constexpr int kHingeChild = 7, kOpenSoundChild = 8, kCloseSoundChild = 9;

  tv::Ref<tv::BoxCollider> boxCol;
  tv::Ref<tv::GameObject> doorHinge;
  tv::Vec3 doorOpenedV3{0, -8, 0};
  tv::Vec3 doorClosedV3{0, -137.2f, 0};
  tv::Ref<tv::AudioSource> doorOpen, doorClose;
  tv::Ref<tv::AudioSource> doorAppear, rubik_eject, rubikSpinningSound;  // set in the scene
  tv::Ref<Rubik_Scene_script> rubik_parent_scene_script;
  bool cycled = false;

  void awake() override;
  void onTriggerEnter(tv::Collider& other) override;

 private:
  tv::Routine doorCycle();
  tv::Routine swingHinge(const tv::Vec3& to);
  tv::Routine soundFade();
  void setTrigger(bool on);
  void play(tv::AudioSource* s);
  std::vector<tv::Transform*> parts_;
  std::vector<tv::Vec3> fullScales_;
};
