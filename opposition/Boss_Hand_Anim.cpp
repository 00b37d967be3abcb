/*
 * Registers the finger angles for the wave and the fist.
 */
#include "opposition/Boss_Hand_Anim.h"

#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(Boss_Hand_Anim) {
  r.field("waveAngles", &Boss_Hand_Anim::waveAngles);
  r.field("fistAngles", &Boss_Hand_Anim::fistAngles);
}
