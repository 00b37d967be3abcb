#pragma once
// The black cover over a level (`startBlack`): it fades the level in over its first second, and
// can fade in or out again on request.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace tv {
class Image;
}

class FadeImage_canvas : public tv::Behaviour {
 public:
  tv::Ref<tv::Image> img;
  float alphaVal = 1;
  bool started = false;

  void Start_FadeIn();
  void Start_FadeOut();
  void InActivateObject();

  void start() override;
  void update() override;

 private:
  tv::Routine FadeInRoutine();
  tv::Routine FadeOutRoutine();
  void clearAndHide();
};
