#pragma once
// A node of a live wire: its box collider is solid only during the surge, and a touching avatar is
// held and flickers for every physics step of contact.
#include "engine/core/Component.h"

class WireScript;

class WireChildren : public tv::Behaviour {
 public:
  tv::Ref<WireScript> wireScript;

  void awake() override;
  void onCollisionStay(const tv::Collision& c) override;
  void onCollisionExit(const tv::Collision& c) override;
};
