/*
 * Registers the empty marker component, which exposes no fields to the registry.
 */
#include "core/PC_disable.h"

#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(PC_disable) {}
