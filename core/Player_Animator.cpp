#include "core/Player_Animator.h"

#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(Player_Animator) {}
