/*
 * Registers the component without fields, since the class has none.
 */
#include "effects/CP_ParticleSys.h"

#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(CP_ParticleSys) {}
