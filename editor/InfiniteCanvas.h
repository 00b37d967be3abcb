#pragma once
// A canvas that stays with the avatar; the avatar is rebuilt with every endless level, so it
// looks for the new one whenever the old one is gone.
#include "engine/core/Component.h"

class InfiniteCanvas : public tv::Behaviour {
 public:
  tv::Ref<tv::GameObject> player;
  void update() override;
  void SetPlayer();
};
