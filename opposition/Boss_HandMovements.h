#pragma once
// A boss hand. The chase boss only hands it its state; the hand's own motion comes with the
// wheeled boss's attacks.
#include "engine/core/Component.h"
#include "opposition/HandState.h"

class Boss_HandMovements : public tv::Behaviour {
 public:
  HandState myHandState = HandState::Waving;
};
