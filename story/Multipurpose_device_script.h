#pragma once
// The device lying in the first room: it spins until the avatar walks into it, then flies to the
// avatar, shrinks away and says "MPD ACQUIRED".
#include "engine/core/Component.h"

namespace tv {
class LineRenderer;
class Text;
}  // namespace tv

class Multipurpose_device_script : public tv::Behaviour {
 public:
  tv::Ref<tv::GameObject> phoneModel;
  tv::Ref<tv::LineRenderer> lr;  // the marker line over it
  tv::Ref<tv::Text> text;
  tv::Ref<tv::GameObject> player;

  tv::Routine Acquire_Device();

  void start() override;
  void fixedUpdate() override;
  void onTriggerEnter(tv::Collider& other) override;

 private:
  bool acquiring_ = false;
};
