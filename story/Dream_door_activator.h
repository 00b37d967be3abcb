#pragma once
// A zone of the cube dream: its direct children stay off until the avatar walks into its
// trigger, and then wake (a door's 10 s wait starts then).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class Dream_door_activator : public tv::Behaviour {
 public:
  std::vector<tv::Ref<tv::GameObject>> children;

  void awake() override;
  void onTriggerEnter(tv::Collider& other) override;
};
