#include "opposition/WIres_parent.h"

#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(WIres_parent) {}
