/*
 * Registers an empty component, so there are no fields to fill.
 */
#include "core/PlayerData.h"

#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(PlayerData) {}
