#pragma once
// The walking figure beside the title menu, in view while the main menu canvas shows.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace tv {
class Animator;
}

class introscreen_character : public tv::Behaviour {
 public:
  tv::Ref<tv::Animator> anim;
  tv::Vec3 startScreenPos{0}, offScreenPos{0};
  tv::Vec3 startScreenAngles{0}, offScreenAngles{0};
  tv::Ref<tv::GameObject> mainCanvas;

  void start() override;
  void update() override;
};
