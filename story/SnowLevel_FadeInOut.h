#pragma once
// The snow walk's bracket: fade in from white, wait for the avatar to reach the end point, pause,
// fade to black and go back to the start menu. Real time throughout.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tv {
class Image;
}

class SnowLevel_FadeInOut : public tv::Behaviour {
 public:
  static constexpr float kArrived = 3;
  tv::Ref<tv::Image> endWhite;
  tv::Ref<tv::GameObject> endPosObj;

  void awake() override;
  tv::Routine FadeInOut();
};
