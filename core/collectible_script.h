#pragma once
// An audio tape: a pick-up in a level (the last pick-up of a level opens its goal), or a tape
// button on the start menu (tag "TapeButton") that is unlocked once its tape was found.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace tv {
class AudioClip;
}
class CameraControl;

class collectible_script : public tv::Behaviour {
 public:
  bool UIMode = false;  // a menu tape button
  int tapeNumber = 0;
  std::string tapeString;  // the preference key
  std::string tempTapeNumString;
  tv::Vec3 rotateAngle{0, 1, 0};
  float rotateSpeed = 1;  // degrees per physics step
  std::shared_ptr<tv::AudioClip> clip;
  tv::Ref<tv::GameObject> endPyramid;  // the level's goal (tag "End")
  tv::Ref<CameraControl> camControl;
  bool spinning = false;

  // Derives the key and shows the button's locked or unlocked state (or starts a level tape).
  void Init();
  // The button's action: plays the recording on the object tagged "TapePlayer".
  void PlayTape();

  void awake() override;
  void fixedUpdate() override;
  void onTriggerEnter(tv::Collider& other) override;

 private:
  bool taken_ = false;
};
