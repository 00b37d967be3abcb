/*
 * Registers HardMode_group as a component without any fields to load.
 */
#include "core/HardMode_group.h"

#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(HardMode_group) {}
