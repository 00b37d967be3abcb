#include "opposition/memory_object_Float.h"

#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(memory_object_Float) {}
