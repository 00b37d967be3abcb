#pragma once
// The tutorial area's screen: its caption gives way to the picture once the avatar walks in.
#include "engine/core/Component.h"

class TutoArea_RenderCam : public tv::Behaviour {
 public:
  tv::Ref<tv::GameObject> text, image;

  void update() override;

 private:
  tv::Ref<tv::GameObject> player_;
};
