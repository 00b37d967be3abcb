#pragma once
// Keeps the world rewind slider hidden until the avatar has gone past the first room (or in
// the endless mode), then shows it for good.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tv {
class Slider;
}

class worldRewind_slider : public tv::Behaviour {
 public:
  static constexpr float kRevealX = 20;

  tv::Ref<worldRewind_slider> thisComp;
  tv::Ref<tv::Slider> slider;
  tv::Ref<tv::GameObject> player;
  bool isAtInfiniteLevel = false;

  void start() override;
  void update() override;

 private:
  void check();
  void showChildren(bool on);
};
