#pragma once
// Desktop-only graphics (key hints) that remove themselves on phones and tablets.
#include "engine/core/Component.h"

class pc_buttonGraphics : public tv::Behaviour {
 public:
  bool onMobile = false;

  void start() override;
};
