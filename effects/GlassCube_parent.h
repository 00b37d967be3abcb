#pragma once
// The glass pillars far below the level (tag "GlassGroup"). The boss emergence switches the
// whole group off. The graphics switch tells it the new level; the pillars stay as they are.
#include "engine/core/Component.h"

class GlassCube_parent : public tv::Behaviour {
 public:
  void Enable_Disable_Blocks(bool) {}
};
