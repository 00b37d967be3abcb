#include "opposition/drone_enemy.h"

#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(drone_enemy) { r.field("moveTarget", &drone_enemy::moveTarget); }
