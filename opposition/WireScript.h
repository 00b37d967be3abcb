#pragma once
// One electrified wire. For now only the flag a section restart clears.
#include "engine/core/Component.h"

class WireScript : public tv::Behaviour {
 public:
  bool playerKilled = false;
};
