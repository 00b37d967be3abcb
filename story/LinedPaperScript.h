#pragma once
// A note on lined paper: bumping into it zooms the paper open on screen; the next tap once it is
// fully open closes it for good.
#include "engine/core/Component.h"

namespace tv {
class RectTransform;
}

class LinedPaperScript : public tv::Behaviour {
 public:
  tv::Ref<tv::GameObject> PaperCanvas;  // child 0 the paper image, child 1 its text
  tv::Ref<tv::RectTransform> paperImg, paperText;
  bool AlreadyInteractedWith = false;

  tv::Routine ZoomElements();
  tv::Routine ZoomOutElements();

  void start() override;
  void update() override;
  void onCollisionEnter(const tv::Collision& c) override;

 private:
  void setScales(float s);
};
