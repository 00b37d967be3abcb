#pragma once
// A robot's sight. playerDetected is a one-physics-step pulse for each sighting of the avatar.
#include "engine/core/Component.h"

class Enemy_lines_parent : public tv::Behaviour {
 public:
  bool playerDetected = false;
};
