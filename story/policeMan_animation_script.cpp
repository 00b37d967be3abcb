/*
 * Registers walk_multiplier, which policeMan_script reads to scale its agent's speed.
 */
#include "story/policeMan_animation_script.h"

#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(policeMan_animation_script) {
  r.field("walk_multiplier", &policeMan_animation_script::walk_multiplier);
}
