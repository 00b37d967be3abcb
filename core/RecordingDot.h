#pragma once
// The recording dot beside the rewind controls: two colours set up, nothing changes them yet.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace tv {
class Image;
}

class RecordingDot : public tv::Behaviour {
 public:
  tv::Color colorOn{1, 0, 0, 0.5f};
  tv::Color colorOff{1, 0, 0, 0};
  tv::Ref<tv::Image> img;

  void awake() override;
};
