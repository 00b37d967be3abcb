#include "opposition/Reflector.h"

#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(Reflector) {}
