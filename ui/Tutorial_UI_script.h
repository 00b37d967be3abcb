#pragma once
// The hint that shows while the avatar is being seen (its children), outside the endless mode.
#include <vector>

#include "engine/core/Component.h"

class CubeMover;
class Input_script;

class Tutorial_UI_script : public tv::Behaviour {
 public:
  tv::Ref<Input_script> input_script;
  tv::Ref<CubeMover> player_script;
  std::vector<tv::Ref<tv::GameObject>> children;
  float timer = 0;
  bool isAtInfiniteLevel = false;

  void start() override;
  void update() override;
};
