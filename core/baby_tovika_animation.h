#pragma once
// The avatar model's second animation driver. The avatar gives no move orders while it is
// getting up.
#include "engine/core/Component.h"

class baby_tovika_animation : public tv::Behaviour {
 public:
  bool gettingUp = false;

  bool return_gettingUpBool() const { return gettingUp; }
  // The avatar may take move orders again.
  void GetUp() { gettingUp = false; }
};
