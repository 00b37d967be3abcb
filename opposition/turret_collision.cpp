#include "opposition/turret_collision.h"

#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(turret_collision) {}
