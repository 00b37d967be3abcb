#pragma once
// A data-file folder: a spinning pick-up that unlocks story file `number` in the data-file
// browser. Collected, it shrinks and rises under its caption and is gone for good.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace tv {
class BoxCollider;
class ParticleSystem;
class Text;
}  // namespace tv
class AudioScript;

class fileFolder_script : public tv::Behaviour {
 public:
  int number = 0;  // given by the parent
  std::string saveString;
  float yAngle = 0;
  tv::Ref<tv::BoxCollider> boxCol;
  std::vector<tv::Ref<tv::GameObject>> children;  // the parts that shrink and rise
  tv::Ref<tv::GameObject> sr_obj;                 // hidden when collected
  tv::Ref<tv::ParticleSystem> particleSys;
  tv::Ref<tv::GameObject> canvasObj;
  tv::Ref<tv::Text> canvas_text;
  tv::Vec3 canvasPos;
  std::string logText;
  std::string localizedFont = "Arial.ttf";
  tv::Ref<tv::GameObject> player;
  tv::Ref<AudioScript> audioScript;

  void start() override;
  void update() override;
  void onTriggerEnter(tv::Collider& other) override;

 private:
  bool collected_ = false;
};

class fileFolder_parent : public tv::Behaviour {
 public:
  std::vector<tv::Ref<fileFolder_script>> fileFolder_children;
  // Story file n back to unfound.
  static void RESET_SAVES(int n);

  void awake() override;
};
