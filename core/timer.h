#pragma once
// The older single levels' HUD clock: the avatar's level time with two decimals.
#include "engine/core/Component.h"

namespace tv {
class Text;
}
class CubeMover;

class timer : public tv::Behaviour {
 public:
  double time = 0;
  tv::Ref<tv::Text> text;
  tv::Ref<CubeMover> player_script;

  void start() override;
  void update() override;
};
