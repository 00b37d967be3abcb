#pragma once
// Its camera draws edges only while this is on.
#include "engine/core/Component.h"

class WireFrame : public tv::Behaviour {
 public:
  void onEnable() override;
  void onDisable() override;
};
