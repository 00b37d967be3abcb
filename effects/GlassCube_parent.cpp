#include "effects/GlassCube_parent.h"

#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(GlassCube_parent) {}
